/*
 * Passes one time step of results to nl_append_step() and looks up whether a step is already in
 * the data file. append_data_step() translates the caller's step and datasets into the appender's
 * own types, and wave_file_voice turns the appender's events back into lines and stops of the
 * caller's data_file_voice. The lookup opens the file by itself and shares no state with the
 * append.
 */
#include "wave/driver/output/data_file_step.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "datafile/model_side/nl_step_appender.h"

namespace xur {

namespace {

// The wave model's lines for the appender's notices and stops.
class wave_file_voice : public nl_step_voice {
 public:
  wave_file_voice(const std::string& name, data_file_voice& voice) : name_(name), voice_(voice) {}
  void file_created() override {
    voice_.line(voice_.blank_line());
    voice_.line("BINARY FILE CREATED: " + name_);
  }
  void dataset_created(const nl_step_dataset& d) override { voice_.line("CREATED DATASET - " + d.path); }
  // Turns the failed stage into the stop's line. `d` is read only in the dataset stages and must
  // not be null there; the file and group stages do not touch it. The starting text serves
  // close_file, which adds nothing.
  [[noreturn]] void stop(nl_step_stage stage, const nl_step_dataset* d, const std::string& reason) override {
    std::string text = "COULD NOT CLOSE NOLU FILE " + name_;
    std::string why = reason;
    const char* dataset = nullptr;
    switch (stage) {
      case nl_step_stage::not_ours:
      case nl_step_stage::check:
      case nl_step_stage::open:
      case nl_step_stage::create_file:
        voice_.line(voice_.blank_line());
        text = "ERROR CREATING NOLU FILE " + name_;
        break;
      case nl_step_stage::room:
        // The reason goes into the line itself here, so `why` is emptied to keep it from being
        // told twice.
        text = "COULD NOT WRITE TO NOLU FILE " + name_ + ": " + reason;
        why.clear();
        break;
      case nl_step_stage::group:
        text = "COULD NOT CREATE DATASET - Dataset";
        break;
      case nl_step_stage::create_dataset:
        text = "COULD NOT CREATE DATASET - " + d->path;
        dataset = d->path.c_str();
        break;
      case nl_step_stage::describe_dataset:
      case nl_step_stage::write:
      case nl_step_stage::close_dataset:
        text = "COULD NOT WRITE DATASET - " + d->path + " OF NOLU FILE " + name_;
        dataset = d->path.c_str();
        break;
      case nl_step_stage::close_file:
        break;
    }
    voice_.stop(text, why, dataset);
    std::abort();  // a voice's stop never returns
  }

 private:
  const std::string& name_;
  data_file_voice& voice_;
};

}  // namespace

void append_data_step(const data_file_step& step, const std::vector<step_dataset>& datasets,
                      data_file_voice& voice) {
  nl_step_layout layout;
  layout.group = "Dataset";
  layout.reftime = step.reftime == reftime_stamp::before_location  ? nl_reftime_stamp::before_location
                   : step.reftime == reftime_stamp::after_location ? nl_reftime_stamp::after_location
                                                                   : nl_reftime_stamp::none;
  layout.reference_julian = step.reference_julian;
  std::vector<nl_step_dataset> steps;
  steps.reserve(datasets.size());
  for (const step_dataset& d : datasets) {
    nl_step_dataset s;
    s.path = d.name;
    s.kind = d.kind;
    // A view of the caller's values, not a copy: the vectors must stay alive and unchanged until
    // nl_append_step() returns.
    s.values = nl_span<const nl_real>(d.values.data(), d.values.size());
    s.location_i = d.location_i;
    s.location_j = d.location_j;
    steps.push_back(std::move(s));
  }
  wave_file_voice wave_voice(step.file_name, voice);
  nl_append_step(step.file_name, layout, step.time, step.n, steps, wave_voice, step.checked);
}

bool data_file_holds_step(const std::string& name, const std::string& dataset, double time) {
  std::error_code ec;
  // With the error code a failed look at the name gives false instead of throwing.
  if (!std::filesystem::is_regular_file(name, ec)) return false;
  int done = 0;
  nl_initialize(done);
  nl_file_handle file;
  if (file.open(name, true) < 0) return false;
  nl_group_handle group;
  if (group.open(file.id(), "Dataset/" + dataset) < 0) return false;
  int count = 0, status = 0;
  nl_get_dataset_num_times(group.id(), count, status);
  // Tested before the vector is sized, as a negative count would become a huge size.
  if (status < 0 || count <= 0) return false;
  std::vector<double> times(static_cast<std::size_t>(count));
  nl_read_dataset_times(group.id(), count, nl_span<double>(times), status);
  if (status < 0) return false;
  // Times match within 1.0e-4 hours, or 0.36 s: a stored 3.00005 counts as 3, while 3.0002 does
  // not.
  return std::any_of(times.begin(), times.end(), [&](double t) { return std::fabs(t - time) < 1.0e-4; });
}

}  // namespace xur
