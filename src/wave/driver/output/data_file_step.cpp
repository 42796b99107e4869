#include "wave/driver/output/data_file_step.h"

#include "datafile/model_side/nl_model_side.h"

namespace xur {

namespace {

void stamp_reftime(hid_t dataset, double julian) {
  int done = 0;
  nl_write_dataset_reftime(dataset, julian, done);
}

void set_location(hid_t dataset, const step_dataset& d) {
  int done = 0;
  if (d.kind == dataset_kind::scalar) {
    nl_set_scalar_data_location(dataset, 0, done);
  } else {
    nl_set_vector_data_location_ij(dataset, d.location_i, d.location_j, done);
  }
}

void append_dataset(const data_file_step& step, hid_t group, const step_dataset& d, data_file_voice& voice) {
  hid_t dataset = -1, status = -1;
  int done = 0;
  nl_open_group(group, d.name, dataset, status);
  if (status < 0) {
    if (d.kind == dataset_kind::scalar) {
      nl_create_scalar_dataset(group, d.name, "none", "Hours", 0, dataset, status);
    } else {
      nl_create_vector_dataset(group, d.name, "none", "Hours", 0, dataset, status);
    }
    if (status < 1) voice.stop(std::string("COULD NOT CREATE DATASET - ") + d.name, d.name);
    voice.line(std::string("CREATED DATASET - ") + d.name);
    if (step.reftime == reftime_stamp::before_location) stamp_reftime(dataset, step.reference_julian);
    set_location(dataset, d);
    if (step.reftime == reftime_stamp::after_location) stamp_reftime(dataset, step.reference_julian);
  }
  const nl_span<const nl_real> span(d.values.data(), d.values.size());
  if (d.kind == dataset_kind::scalar) {
    nl_write_scalar_timestep_float(dataset, step.time, step.n, span, done);
  } else {
    nl_write_vector_timestep_float(dataset, step.time, step.n, 2, span, done);
  }
  nl_close_group(dataset, done);
}

}  // namespace

void append_data_step(const data_file_step& step, const std::vector<step_dataset>& datasets,
                      data_file_voice& voice) {
  const std::string& name = step.file_name;
  int done = 0;
  nl_initialize(done);
  hid_t file = -1, status = -1;
  nl_open_file(name, 0, file, status);
  if (status < 0) {
    nl_create_file(name, 0, file, status);
    voice.line(voice.blank_line());
    if (status < 0) voice.stop("ERROR CREATING NOLU FILE " + name, nullptr);
    voice.line("BINARY FILE CREATED: " + name);
  }
  hid_t group = -1;
  nl_open_group(file, "Dataset", group, status);
  if (status < 0) {
    nl_create_generic_group(file, "Dataset", group, status);
    if (status < 0) {
      nl_close_file(file, done);
      voice.stop("COULD NOT CREATE DATASET - Dataset", nullptr);
    }
  }
  for (const step_dataset& d : datasets) append_dataset(step, group, d, voice);
  nl_close_group(group, done);
  nl_close_file(file, done);
}

}  // namespace xur
