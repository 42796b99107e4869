#pragma once
// Spatial input out of model data files: one named real property of a
// group, or one time step of a scalar or vector dataset put onto the flow
// model's active cells (through dataset_to_cells, grid/cell_maps.h).
//
// A dataset on the flow grid holds one value per grid-file location in the
// grid file's order: a grid-file cell (inactive cells included) of a
// Cartesian or telescoping grid, a node of an unstructured mesh (ncellsfull
// is then the node count). A vector holds an (x, y) pair per location, x
// first. The readers write the active cells 1..ncells of their outputs;
// ghost cells and every other element keep what they held.
//
// Step numbers count from 1. A dataset's time comes back in its own unit
// (hours for the datasets the system writes), -999.0 when it cannot be
// read; the reference time likewise. Failures either stop the run with a
// message naming the file and the dataset path or come back as a status:
//   -2  the dataset cannot be opened (last-step readers; the vector one
//       warns first, the scalar one is silent so that a caller can try
//       several names);
//   -3  the step cannot be read (step readers; nothing is reported and the
//       outputs keep their values);
//   otherwise the status of closing the file (0 when all went well), also
//   after a warning from which reading went on.

#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// The real property `name` of the group at `group_path`: count values into
// `values` (resized to count). A file, group or property that cannot be
// read stops the run.
void read_nolu_prop_array(model_run& run, const std::string& file, const std::string& group_path,
                          const std::string& name, int& count, array1<real>& values);

// Step 1 of a scalar dataset.
void read_scal_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& values,
                         int& status);
// Step k and its time.
void read_scal_dset_step_nolu(model_run& run, const std::string& file, const std::string& path, int step,
                              real& time, array1<real>& values, int& status);
// The last step with its time, the number of steps and the reference time.
void read_scal_dset_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                              array1<real>& values, double& reftime, real& time, int& status);

// The vector twins: x into the first array, y into the second.
void read_vec_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& x,
                        array1<real>& y, int& status);
void read_vec_dset_step_nolu(model_run& run, const std::string& file, const std::string& path, int step,
                             real& time, array1<real>& x, array1<real>& y, int& status);
void read_vec_dset_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                             array1<real>& x, array1<real>& y, double& reftime, real& time, int& status);

// The last step of a dataset of a mesh's own cells (one value, or (x, y)
// pair, per active cell 1..ncells in element order), taken as it stands:
// no averaging from nodes. A dataset that cannot be opened comes back as
// -2 without a word from either, so that a caller can fall back on the
// node dataset.
void read_scal_cells_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                               array1<real>& values, double& reftime, real& time, int& status);
void read_vec_cells_last_nolu(model_run& run, const std::string& file, const std::string& path, int& ntimes,
                              array1<real>& x, array1<real>& y, double& reftime, real& time, int& status);

// The last step of a scalar dataset of values that are no field of the
// grid file's locations (a hot start's carried state), every value it
// holds per step, as it stands; whoever takes them checks their count. A
// dataset that cannot be opened comes back as -2 without a word.
void read_values_last_nolu(model_run& run, const std::string& file, const std::string& path,
                           std::vector<real>& values, int& status);

}  // namespace xur
