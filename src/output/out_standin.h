#pragma once
// Stand-in for the parts of output that have not landed: no
// observation-cell or save-point set-up.

namespace xur {

struct model_run;

void obs_files_init(model_run& run);
void savept_init(model_run& run);

}  // namespace xur
