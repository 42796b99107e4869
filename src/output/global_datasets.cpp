// The solution datasets of the due output groups: one time step of each
// dataset the settings ask for, in the file of its group, under the
// simulation label.

#include <string>

#include "frame/text.h"
#include "output/dataset_writers.h"
#include "output/out_step.h"
#include "output/output_fields.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Writes every field into the file of the group being written.
class dataset_writer : public field_writer {
 public:
  explicit dataset_writer(model_run& r) : field_writer(r), path_(trimmed(r.output.settings.sim_label) + "/") {}

  std::string file;  // of the group being written

  bool takes(const output_field&) const override { return true; }
  // A dataset holds the active cells.
  bool made(const array1<real>& a) const override { return a.size() >= run.geometry.ncells; }
  void scalar(const output_field& f, const array1<real>& values) override {
    write_scalar_dataset(run, file, path_, f.name, values, f.units, run.clock.time_hours, f.cells);
  }
  void vector(const output_field& f, const array1<real>& x, const array1<real>& y) override {
    write_vector_dataset(run, file, path_, f.name, x, y, f.units, run.clock.time_hours, f.cells);
  }

 private:
  std::string path_;
};

}  // namespace

void out_global_datasets(model_run& run, bool& banner_written) {
  dataset_writer o(run);
  for (const output_group_fields& g : output_group_table) {
    if (!out_time_due(run, g.group)) continue;
    o.file = run.output.groups(g.group).file;
    if (g.banner(o)) out_banner(run, banner_written);
    g.write(o);
  }
}

}  // namespace xur
