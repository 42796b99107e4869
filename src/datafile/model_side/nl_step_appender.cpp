/*
 * Appends time steps to an HDF5 file, creating the file, the group and the datasets that do not
 * exist yet. nl_append_step does a whole step in one call and nl_step_writer spreads it over open,
 * append and close, but both drive the same step_appender in the same order: file, group,
 * datasets, close. Disk room is set aside before the values are written and released after the
 * file is closed. A failure on that path closes the handles, cleans up and ends in the voice's
 * stop, which must not return. nl_group_property stands apart and reports failure by returning
 * false.
 */
#include "datafile/model_side/nl_step_appender.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "datafile/nolu_state.h"

namespace xur {

// --- appending a step ---------------------------------------------------------------

namespace nl_step_detail {

// Name, layout and voice are held by reference, so they must outlive this object, and also an
// nl_step_writer built on them.
class step_appender {
 public:
  step_appender(const std::string& name, const nl_step_layout& layout, nl_step_voice& voice)
      : name_(name), layout_(layout), voice_(voice) {}

  // symlink_status looks at the name itself, so a link whose target is missing counts as existing
  // and is not taken for a free name.
  void take_file(long long room, file_identity* checked) {
    std::error_code ec;
    if (std::filesystem::symlink_status(name_, ec).type() == std::filesystem::file_type::not_found) {
      create_file(room, checked);
      return;
    }
    const file_identity now = identity_of(name_);
    // The trial open is skipped when the caller's recorded identity still matches, which spares it
    // on repeated steps. With a null checked it runs every time. The identity is recorded only
    // after the probe has opened and closed without error.
    if (checked == nullptr || !same_file(*checked, now)) {
      nl_file_handle probe;
      if (probe.open(name_, true) < 0) fail(nl_step_stage::not_ours, nullptr, "");
      if (probe.close() < 0) fail(nl_step_stage::check, nullptr, system_reason());
      if (checked) *checked = now;
    }
    // Set before the room is taken, so that a failure partway through still gives the room back in
    // fail.
    roomed_ = true;
    const std::string no_room = take_file_room(name_, room);
    if (!no_room.empty()) fail(nl_step_stage::room, nullptr, no_room);
    if (file_.open(name_, false) < 0) fail(nl_step_stage::open, nullptr, system_reason());
  }

  void open_group() {
    // With no group named, group_ stays closed and append puts the datasets directly under the
    // file.
    if (layout_.group.empty()) return;
    if (group_.open(file_.id(), layout_.group) >= 0) return;
    hid_t id = -1, status = -1;
    nl_create_generic_group(file_.id(), layout_.group, id, status);
    // The new id is adopted before the test, so that fail closes whatever group_ holds.
    group_.adopt(status < 0 ? -1 : id);
    if (status < 0) fail(nl_step_stage::group, nullptr, system_reason());
  }

  void append(const nl_step_dataset& d, double time, int n) {
    // A dataset's own count overrides the step's: with n = 500 and locations = 120, 120 is
    // written, while locations = 0 keeps 500.
    if (d.locations > 0) n = d.locations;
    const hid_t parent = group_.is_open() ? group_.id() : file_.id();
    // A dataset that cannot be opened is created, and either way dataset_ is open afterwards.
    if (dataset_.open(parent, d.path) < 0) make_dataset(parent, d);
    int written = -1;
    if (d.kind == nl_dataset_kind::scalar) {
      nl_write_scalar_timestep_float(dataset_.id(), time, n, d.values, written);
    } else {
      nl_write_vector_timestep_float(dataset_.id(), time, n, 2, d.values, written);
    }
    if (written < 0) fail(nl_step_stage::write, &d, system_reason());
    // Closing here frees the single dataset_ handle for the next dataset of the step.
    if (dataset_.close() < 0) fail(nl_step_stage::close_dataset, &d, system_reason());
  }

  // Room for one dataset before it is appended: its values and its records
  // past the end HDF5 has claimed in the file, which holds the records of
  // the datasets before it that it writes only at the close.
  void take_dataset_room(const nl_step_dataset& d) {
    haddr_t claimed = 0;
    if (H5Fget_eoa(file_.id(), &claimed) < 0) fail(nl_step_stage::room, &d, system_reason());
    const long long values = static_cast<long long>(d.values.size() * sizeof(nl_real));
    // The argument is the file size to reach, not an amount to add: with 1,000,000 bytes claimed
    // and 4,000 bytes of values, it is 1,004,000 plus the allowance for records.
    const std::string no_room =
        take_file_room_to(name_, static_cast<long long>(claimed) + values + file_room_for_dataset_records);
    if (!no_room.empty()) fail(nl_step_stage::room, &d, no_room);
  }

  // The group is closed before the file that contains it. The room is released last, because HDF5
  // may still write records while the file closes.
  void close() {
    if (group_.close() < 0) fail(nl_step_stage::close_file, nullptr, system_reason());
    if (file_.close() < 0) fail(nl_step_stage::close_file, nullptr, system_reason());
    release_file_room(name_);
  }

  hid_t file() const { return file_.id(); }

 private:
  // A name where nothing stands: room for the step is tried on the name
  // before HDF5 creates the file, and set aside in the file once made.
  void create_file(long long room, file_identity* checked) {
    const std::string no_room = room_for_new_file(name_, room);
    if (!no_room.empty()) fail(nl_step_stage::room, nullptr, no_room);
    if (file_.create(name_, false, layout_.written_whole) < 0) {
      // An exclusive create that found a file made meanwhile made nothing;
      // any other failure may have left the file it made.
      created_ = nlp_system_error() != EEXIST;
      fail(nl_step_stage::create_file, nullptr, system_reason());
    }
    // From here on a failure may remove the file, if the layout asks for that.
    created_ = true;
    // Recording the new file's identity lets the next step skip the trial open in take_file.
    if (checked) *checked = identity_of(name_);
    voice_.file_created();
    const std::string no_room_left = take_file_room(name_, room);
    if (!no_room_left.empty()) fail(nl_step_stage::room, nullptr, no_room_left);
  }

  void make_dataset(hid_t parent, const nl_step_dataset& d) {
    hid_t id = -1, status = -1;
    const bool scalar = d.kind == nl_dataset_kind::scalar;
    const std::string& units = d.units.empty() ? layout_.units : d.units;
    if (scalar) {
      nl_create_scalar_dataset(parent, d.path, units, layout_.time_units, layout_.compression, id, status);
    } else {
      nl_create_vector_dataset(parent, d.path, units, layout_.time_units, layout_.compression, id, status);
    }
    // A status of 0 counts as failure here too, unlike the other checks in this class, which fail
    // only on negative values.
    dataset_.adopt(status < 1 ? -1 : id);
    if (status < 1) fail(nl_step_stage::create_dataset, &d, system_reason());
    voice_.dataset_created(d);
    const hid_t g = dataset_.id();
    // s carries the first failure through the description: each later step runs only while it is
    // not negative, and the single test at the end reports it.
    int s = 0;
    if (layout_.reftime == nl_reftime_stamp::before_location) nl_write_dataset_reftime(g, layout_.reference_julian, s);
    if (s >= 0 && layout_.null_value_property) {
      nl_group_handle props;
      hid_t pid = -1, opened = -1;
      nl_create_property_group(g, pid, opened);
      props.adopt(opened < 0 ? -1 : pid);
      s = opened < 0 ? -1 : 0;
      const nl_real null_value[1] = {layout_.null_value};
      if (s >= 0) nl_write_property_float(props.id(), "nullvalue", 1, nl_span<const nl_real>(null_value), -1, s);
      // The property group is closed even when the write failed. A failed close replaces s, while
      // a successful one leaves an earlier error in place.
      const int closed = props.close();
      if (closed < 0) s = closed;
    }
    if (s >= 0) {
      if (scalar) {
        nl_set_scalar_data_location(g, 0, s);
      } else {
        if (layout_.local_coordinates) nl_set_vector_local_coords(g, s);
        if (s >= 0) nl_set_vector_data_location_ij(g, d.location_i, d.location_j, s);
      }
    }
    if (s >= 0 && layout_.reftime == nl_reftime_stamp::after_location)
      nl_write_dataset_reftime(g, layout_.reference_julian, s);
    if (s < 0) fail(nl_step_stage::describe_dataset, &d, system_reason());
  }

  // The system's reason for the HDF5 failure just met, when HDF5 named one.
  static std::string system_reason() {
    const int e = nlp_system_error();
    return e != 0 ? std::string(std::strerror(e)) : std::string();
  }

  // Callers build reason before this body runs, so the closes below cannot disturb the system
  // error it was taken from. The handles are closed before the file is removed or its room
  // released, and the voice is told last, once the cleanup is done.
  [[noreturn]] void fail(nl_step_stage stage, const nl_step_dataset* d, const std::string& reason) {
    dataset_.close();
    group_.close();
    file_.close();
    if (created_ && layout_.remove_created_file) {
      std::error_code ec;
      std::filesystem::remove(name_, ec);
    } else if (roomed_) {
      release_file_room(name_);
    }
    voice_.stop(stage, d, reason);
    std::abort();  // a voice's stop never returns
  }

  const std::string& name_;
  const nl_step_layout& layout_;
  nl_step_voice& voice_;
  nl_file_handle file_;
  nl_group_handle group_;
  nl_group_handle dataset_;
  bool created_ = false;
  bool roomed_ = false;  // room was set aside in the existing file (given back at a failure)
};

// The room of a step whose values take `value_bytes`.
long long step_room(long long value_bytes) { return 2 * value_bytes + file_room_for_records; }

}  // namespace nl_step_detail

void nl_append_step(const std::string& name, const nl_step_layout& layout, double time, int n,
                    nl_span<const nl_step_dataset> datasets, nl_step_voice& voice, file_identity* checked,
                    long long room) {
  // A negative room asks for an estimate. Two datasets of 1,000 four-byte reals make 8,000 bytes,
  // so the room is 16,000 plus file_room_for_records.
  if (room < 0) {
    long long values = 0;
    for (std::size_t k = 0; k < datasets.size(); ++k)
      values += static_cast<long long>(datasets[k].values.size() * sizeof(nl_real));
    room = nl_step_detail::step_room(values);
  }
  nl_step_detail::step_appender a(name, layout, voice);
  a.take_file(room, checked);
  a.open_group();
  for (std::size_t k = 0; k < datasets.size(); ++k) a.append(datasets[k], time, n);
  a.close();
}

struct nl_step_writer::appender : nl_step_detail::step_appender {
  using nl_step_detail::step_appender::step_appender;
};

nl_step_writer::nl_step_writer(const std::string& name, const nl_step_layout& layout, nl_step_voice& voice)
    : appender_(std::make_unique<appender>(name, layout, voice)) {}

// Defined here, where appender is a complete type, as the unique_ptr needs in order to delete it.
nl_step_writer::~nl_step_writer() = default;

// The sizes of the datasets are not known yet, so only room for records is taken; append takes the
// room for each dataset's values. Call this before append.
void nl_step_writer::open(file_identity* checked) {
  appender_->take_file(file_room_for_dataset_records, checked);
  appender_->open_group();
}

void nl_step_writer::append(const nl_step_dataset& dataset, double time, int n) {
  appender_->take_dataset_room(dataset);
  appender_->append(dataset, time, n);
  // HDF5 keeps the buffers of a closed dataset for reuse; the datasets of
  // such a step differ in size, so that kept buffers would only add up
  // beside the next dataset's own.
  H5garbage_collect();
}

hid_t nl_step_writer::file() const { return appender_->file(); }

void nl_step_writer::close() { appender_->close(); }

// The size of values sets the count for both directions, so a caller that reads must size the
// vector first.
bool nl_group_property(hid_t file, const std::string& path, const char* name, std::vector<double>& values,
                       bool write) {
  const int count = static_cast<int>(values.size());
  int done = -1;
  nl_group_handle gid;
  if (gid.open(file, path) >= 0) {
    nl_group_handle props;
    hid_t pid = -1, opened = -1;
    nl_open_property_group(gid.id(), pid, opened);
    // Only a write creates a missing property group; a read leaves the file as it is and returns
    // false.
    if (opened < 0 && write) nl_create_property_group(gid.id(), pid, opened);
    props.adopt(opened < 0 ? -1 : pid);
    if (opened >= 0) {
      if (write) {
        nl_prop_write_double(pid, name, count, values, 0, done);
      } else {
        int exists = 0;
        nl_prop_exists(pid, name, exists, done);
        if (done >= 0 && exists == 1) {
          nl_prop_read_double(pid, name, count, values, done);
        } else {
          done = -1;
        }
      }
      // A failed close turns the result into false even when the values were read or written.
      if (props.close() < 0) done = -1;
    }
    if (gid.close() < 0) done = -1;
  }
  return done >= 0;
}

}  // namespace xur
