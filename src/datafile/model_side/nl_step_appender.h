#pragma once
// The one way a model appends a time step to datasets of a model data file
// (the flow's solution, statistics and hot start files, the wave model's
// and the roller's data file).
//
// A step is appended in this order, each stage checked:
//   1. An existing file is checked to be a model data file (opened
//      read-only) before anything touches it; a file that is not one is
//      left exactly as it is. The check is made once per file: its identity
//      (device and inode) is recorded in the caller's record, and the check
//      is made again only when the name leads to another file (one moved
//      over it).
//   2. Room for the step is set aside (frame/file_room.h): in the existing
//      file, or, where nothing stands yet, tried on the name before the
//      file is created, so that a full disk is met before HDF5 half-writes
//      anything.
//   3. The file is opened for writing, or created; then the layout's group
//      (opened, or made as a generic group); then each dataset (opened, or
//      made with the layout's units, time units, compression, reference
//      time, null value and data location); its step is written and it is
//      closed; then the group and the file are closed.
// A failure closes everything of the file that is open, removes the file
// when this call created it (so that nothing half-made stays for the next
// run to refuse), and hands the stage and the system's reason to the
// writer's voice, which stops the run.

#include <hdf5.h>

#include <memory>
#include <string>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/file_room.h"

namespace xur {

// --- appending a step ---------------------------------------------------------------

enum class nl_dataset_kind { scalar, vector };

// One dataset of the step: n values (scalar) or n pairs (vector), n the
// step's unless `locations` gives its own. A new vector dataset's
// components get the data locations location_i and location_j; a scalar's
// location is 0. A new dataset takes the layout's units unless `units`
// gives its own.
struct nl_step_dataset {
  std::string path;  // below the layout's group
  nl_dataset_kind kind = nl_dataset_kind::scalar;
  nl_span<const nl_real> values;
  int location_i = 0;
  int location_j = 0;
  int locations = 0;
  std::string units;
};

// When a new dataset gets the reference time: before or after its data
// location (the writers have always put the attributes in their own order;
// a reader sees no difference, the file's bytes would).
enum class nl_reftime_stamp { none, before_location, after_location };

// How a writer's file and new datasets look.
struct nl_step_layout {
  std::string group;  // a generic group holding the datasets; empty: the file's root
  std::string units = "none";
  std::string time_units = "Hours";
  int compression = 0;
  nl_reftime_stamp reftime = nl_reftime_stamp::none;
  double reference_julian = 0.0;
  // The "nullvalue" property of a new dataset, written after the reference
  // time when `null_value_property` is set.
  bool null_value_property = false;
  nl_real null_value = -999.0f;
  // A new vector dataset's components are in local coordinates.
  bool local_coordinates = false;
  // A file this call created and could not complete is removed again.
  bool remove_created_file = true;
  // A file this call creates is one written whole at one time, in one
  // open (see nlCreateFile); a later append to it takes the file as it
  // stands.
  bool written_whole = false;
};

// Where an append failed.
enum class nl_step_stage {
  not_ours,          // an existing file is no model data file (left untouched)
  check,             // the read-only check could not close the file
  room,              // no room for the step
  open,              // the existing file could not be opened for writing
  create_file,       // the file could not be created
  group,             // the layout's group could not be opened or made
  create_dataset,    // a dataset could not be made
  describe_dataset,  // a new dataset's attributes could not be written
  write,             // the step's values could not be written
  close_dataset,     // a dataset could not be closed
  close_file         // the group or the file could not be closed
};

// How a writer tells of its file and stops the run.
class nl_step_voice {
 public:
  virtual ~nl_step_voice() = default;
  virtual void file_created() {}
  virtual void dataset_created(const nl_step_dataset& /*dataset*/) {}
  // The stop. Everything of the file is closed and a file this call
  // created is gone by then. `dataset` is the dataset the stage was at
  // (null for the file and its group); `reason` the system's reason, empty
  // when none is known.
  [[noreturn]] virtual void stop(nl_step_stage stage, const nl_step_dataset* dataset, const std::string& reason) = 0;
};

// Appends the step at `time` (hours, or the writer's own index) of the
// datasets, n locations each, to the file `name`. `checked` is the
// writer's record of the file it has seen to be a model data file (kept
// across calls; null: checked at every call). `room` is the bytes set
// aside for the step; negative: its values' bytes twice over and
// file_room_for_records (a test gives less to meet a write that fails).
void nl_append_step(const std::string& name, const nl_step_layout& layout, double time, int n,
                    nl_span<const nl_step_dataset> datasets, nl_step_voice& voice, file_identity* checked,
                    long long room = -1);

// Room that one dataset of a step written dataset by dataset takes in its
// file beyond its values: its group, series, attributes and property, and
// a share of the file's own records. A hot start's datasets take 4.1 to
// 4.4 KB each on the grid kinds and a coupled case, 7.9 KB at most where
// the file's records grow a block; this is a margin over that, and the
// room of each dataset is counted from where the last one ended.
constexpr long long file_room_for_dataset_records = 8 * 1024;

// The same step appended one dataset at a time in one open of the file,
// each dataset given as its values are ready, so that a writer never holds
// the values of all of them: open() takes the file as nl_append_step does,
// with room for the file's own records (file_room_for_dataset_records);
// append() sets aside room for the dataset (its values and
// file_room_for_dataset_records past what the file has claimed) and
// appends it; file() is the open file, for properties of its groups;
// close() ends the step. Room is set aside dataset by dataset, so that a
// file that fits is never refused for what is yet to come; a write that
// meets a full disk part-way stops as any failure does. Failures stop through the voice as there; a writer left open
// (a stop thrown through it) closes what it holds.
class nl_step_writer {
 public:
  nl_step_writer(const std::string& name, const nl_step_layout& layout, nl_step_voice& voice);
  ~nl_step_writer();
  nl_step_writer(const nl_step_writer&) = delete;
  nl_step_writer& operator=(const nl_step_writer&) = delete;
  void open(file_identity* checked);
  void append(const nl_step_dataset& dataset, double time, int n);
  hid_t file() const;
  void close();

 private:
  struct appender;
  std::unique_ptr<appender> appender_;
};

// A property of numbers on the group at `path` of the open file `file` (a
// dataset's group, or a plain group, which gets its property group at the
// first property written to it): written, or read when `write` is false.
// False when it could not be, or, read, is missing; a written property
// stands in the file once the file is closed.
bool nl_group_property(hid_t file, const std::string& path, const char* name, std::vector<double>& values,
                       bool write);

}  // namespace xur
