#include "wave/driver/output/data_file_step.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "datafile/model_side/nl_model_side.h"
#include "frame/file_room.h"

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

enum class step_result { done, not_created, not_written };

step_result append_dataset(const data_file_step& step, hid_t group, const step_dataset& d, data_file_voice& voice) {
  hid_t dataset = -1, status = -1;
  nl_open_group(group, d.name, dataset, status);
  if (status < 0) {
    if (d.kind == dataset_kind::scalar) {
      nl_create_scalar_dataset(group, d.name, "none", "Hours", 0, dataset, status);
    } else {
      nl_create_vector_dataset(group, d.name, "none", "Hours", 0, dataset, status);
    }
    if (status < 1) return step_result::not_created;
    voice.line(std::string("CREATED DATASET - ") + d.name);
    if (step.reftime == reftime_stamp::before_location) stamp_reftime(dataset, step.reference_julian);
    set_location(dataset, d);
    if (step.reftime == reftime_stamp::after_location) stamp_reftime(dataset, step.reference_julian);
  }
  const nl_span<const nl_real> span(d.values.data(), d.values.size());
  int written = 0, closed = 0;
  if (d.kind == dataset_kind::scalar) {
    nl_write_scalar_timestep_float(dataset, step.time, step.n, span, written);
  } else {
    nl_write_vector_timestep_float(dataset, step.time, step.n, 2, span, written);
  }
  nl_close_group(dataset, closed);
  return written >= 0 && closed >= 0 ? step_result::done : step_result::not_written;
}

}  // namespace

void append_data_step(const data_file_step& step, const std::vector<step_dataset>& datasets,
                      data_file_voice& voice) {
  const std::string& name = step.file_name;
  int done = 0;
  nl_initialize(done);
  hid_t file = -1, status = -1;
  std::error_code ec;
  if (std::filesystem::exists(name, ec)) {
    // Room for the step before HDF5 touches the file, so that a full disk
    // stops the run with every earlier step still readable.
    std::size_t values = 0;
    for (const step_dataset& d : datasets) values += d.values.size() * sizeof(real);
    const std::string no_room = take_file_room(name, 2 * static_cast<long long>(values) + file_room_for_records);
    if (!no_room.empty()) voice.stop("COULD NOT WRITE TO NOLU FILE " + name + ": " + no_room, nullptr);
  }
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
  for (const step_dataset& d : datasets) {
    const step_result r = append_dataset(step, group, d, voice);
    if (r == step_result::done) continue;
    // Everything of the file is closed before the stop, so that the
    // library's end does not meet it open.
    nl_close_group(group, done);
    nl_close_file(file, done);
    if (r == step_result::not_created) voice.stop(std::string("COULD NOT CREATE DATASET - ") + d.name, d.name);
    voice.stop(std::string("COULD NOT WRITE DATASET - ") + d.name + " OF NOLU FILE " + name, d.name);
  }
  int group_closed = 0, file_closed = 0;
  nl_close_group(group, group_closed);
  nl_close_file(file, file_closed);
  if (group_closed < 0 || file_closed < 0) voice.stop("COULD NOT CLOSE NOLU FILE " + name, nullptr);
}

}  // namespace xur
