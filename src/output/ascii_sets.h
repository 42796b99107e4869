#pragma once
// ASCII output beside the model data files: the super file and scatter set
// that index the ASCII dataset files, one ASCII scalar dataset, and the
// ASCII step that writes the due groups as dataset files.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// prefix: the flow path followed by the project name.
void write_super_file(model_run& run, const std::string& prefix);
void write_scatter_file(model_run& run, const std::string& prefix, const std::string& set_name);
void write_ascii_scalar_dataset(model_run& run, const std::string& prefix, const std::string& display_name,
                                const std::string& short_name, const array1<real>& values);
// The due groups of this step; the banner flag is shared with the solution
// datasets of the same step.
void out_super_ascii(model_run& run, bool& banner_written);

}  // namespace xur
