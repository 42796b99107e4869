#pragma once
// Stand-in for the parts of output that have not landed: no
// observation-cell or save-point set-up, no debug datasets.

#include <string>

namespace xur {

struct model_run;
class card_stream;

void obs_files_init(model_run& run);
void savept_init(model_run& run);

}  // namespace xur
