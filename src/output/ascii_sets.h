#pragma once
// ASCII output beside the model data files: the super file and scatter set
// that index the ASCII dataset files, one step of an ASCII scalar or vector
// dataset, and the ASCII step that writes the due groups as dataset files.
//
// The scatter set holds the cell centres turned into the world frame; every
// dataset file holds one value (or x, y pair) per point, n points in cell
// order: ncellsD with debug_mode on, else ncells. Vectors are turned into
// the world frame by the same angle as the points.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// prefix: the flow path followed by the project name. Both files are
// created anew, replacing an earlier one.
void write_super_file(model_run& run, const std::string& prefix);
void write_scatter_file(model_run& run, const std::string& prefix, const std::string& set_name);

// One step at time_hours in prefix_<short>.dat. The first write of a file in
// a run creates it (a hot start continues an existing one) and, with super
// files on, lists it once in the super file; later writes add a step.
void write_ascii_scalar_dataset(model_run& run, const std::string& prefix, const std::string& display_name,
                                const std::string& short_name, const array1<real>& values);
void write_ascii_vector_dataset(model_run& run, const std::string& prefix, const std::string& display_name,
                                const std::string& short_name, const array1<real>& x, const array1<real>& y);

// The due groups of this step; the banner flag is shared with the solution
// datasets of the same step.
void out_super_ascii(model_run& run, bool& banner_written);

}  // namespace xur
