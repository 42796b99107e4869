#pragma once
// One time step appended to datasets of the wave model's data file. The
// wave model writes its results there after each spectrum, and the roller
// of a coupled run adds its own datasets to the same file after each solve;
// both open the file the same way and make their datasets the same way, so
// they write through this one routine.
//
// The file is opened for writing, or created when nothing stands at its
// name (a blank line, then "BINARY FILE CREATED: " and the name; "ERROR
// CREATING NOLU FILE " and the name stops the run, as does an existing
// file that is no model data file); then its group "Dataset", or a new
// generic group of that name ("COULD NOT CREATE DATASET - Dataset" stops
// the run). Each dataset is opened by its name in the group, or made on
// first use with units "none", time units "Hours", no compression and its
// data location ("CREATED DATASET - " and the name; "COULD NOT CREATE
// DATASET - " and the name stops the run). Then the step's values are
// appended at the step's time and the dataset, the group and the file are
// closed again. Room for the step is set aside first ("COULD NOT WRITE TO
// NOLU FILE " with the name and the reason), and a step that cannot be
// written or closed stops the run ("COULD NOT WRITE DATASET - " with the
// dataset and the file; "COULD NOT CLOSE NOLU FILE " and the name), with
// the file closed and every earlier step readable. A stop tells the
// system's reason on a line of its own where it is known, and a file the
// call created is removed again.

#include <string>
#include <vector>

#include "datafile/model_side/nl_step_appender.h"
#include "frame/file_room.h"
#include "frame/real.h"

namespace xur {

// A dataset of the step: n values (scalar) or n pairs (vector), point after
// point. A vector dataset's two components have the data locations
// location_i and location_j; a scalar dataset's location is 0.
struct step_dataset {
  const char* name;
  nl_dataset_kind kind;
  const std::vector<real>& values;
  int location_i = 0;
  int location_j = 0;
};

// When a new dataset gets the run's reference time. The two writers have
// always put the attributes in their own order; a reader sees no
// difference, the bytes of the file would.
enum class reftime_stamp { none, before_location, after_location };

struct data_file_step {
  std::string file_name;
  double time = 0.0;  // of the step: hours, or the wave-only run's spectrum index
  int n = 0;          // points of every dataset
  reftime_stamp reftime = reftime_stamp::none;
  double reference_julian = 0.0;  // the reference time stamped on new datasets
  // The writer's record of the file it has seen to be a model data file,
  // kept across steps (null: the file is checked at every step).
  file_identity* checked = nullptr;
};

// How a writer tells of the file and stops the run.
class data_file_voice {
 public:
  virtual ~data_file_voice() = default;
  // A notice line.
  virtual void line(const std::string& text) = 0;
  // The stop, after its line and the reason's (none when `reason` is
  // empty); `dataset` names the dataset that could not be made, or is null
  // for the file and its group.
  [[noreturn]] virtual void stop(const std::string& text, const std::string& reason, const char* dataset) = 0;
  // The line before "BINARY FILE CREATED: ".
  virtual std::string blank_line() const { return " "; }
};

void append_data_step(const data_file_step& step, const std::vector<step_dataset>& datasets,
                      data_file_voice& voice);

// Whether the data file `name` holds a step at `time` (hours) of the
// dataset "Dataset/<dataset>"; false when there is no such file or dataset.
bool data_file_holds_step(const std::string& name, const std::string& dataset, double time);

}  // namespace xur
