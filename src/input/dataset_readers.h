#pragma once
// Spatial input out of model data files: one time step of a scalar dataset
// put onto the flow model's active cells.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Reads time step 1 of the scalar dataset at `path` in the model data file
// `file` (one value per grid-file cell, or per node of an unstructured
// mesh) and puts it onto the active cells of `values` (ncellsD entries);
// ghost cells keep their values. status is 0 on success. A file, dataset
// or step that cannot be read stops the run ("Could not open file: ",
// "Could not open dataset from", "Could not read scalar dataset from",
// with the file and the path).
void read_scal_dset_nolu(model_run& run, const std::string& file, const std::string& path, array1<real>& values,
                         int& status);

}  // namespace xur
