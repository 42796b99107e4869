// The ASCII output step: the due groups written as ASCII dataset files of
// the super-file package, one file per quantity, one step per call. It
// writes fewer quantities than the model data files and no units; the
// groups of bed composition, size fractions and friction write nothing.

#include <string>

#include "frame/text.h"
#include "output/ascii_sets.h"
#include "output/out_step.h"
#include "output/output_fields.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Writes a field that has an ASCII name into the file of its short name.
class ascii_writer : public field_writer {
 public:
  explicit ascii_writer(model_run& r)
      : field_writer(r), prefix_(trimmed(r.files.flow_path) + trimmed(r.files.project_name)) {}

  bool takes(const output_field& f) const override { return f.short_name != nullptr; }
  // A set may hold every cell, ghost cells included.
  bool made(const array1<real>& a) const override { return a.size() >= run.geometry.ncellsD; }
  void scalar(const output_field& f, const array1<real>& values) override {
    if (takes(f)) write_ascii_scalar_dataset(run, prefix_, f.display, f.short_name, values);
  }
  void vector(const output_field& f, const array1<real>& x, const array1<real>& y) override {
    if (takes(f)) write_ascii_vector_dataset(run, prefix_, f.display, f.short_name, x, y);
  }

 private:
  std::string prefix_;
};

}  // namespace

void out_super_ascii(model_run& run, bool& banner_written) {
  ascii_writer o(run);
  for (const output_group_fields& g : output_group_table) {
    // A group without ASCII files is still tested, so that its clock snaps
    // as in the data files.
    if (!out_time_due(run, g.group) || !g.ascii) continue;
    if (g.banner(o)) out_banner(run, banner_written);
    g.write(o);
  }
}

}  // namespace xur
