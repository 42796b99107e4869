#include "output/out_standin.h"

#include "output/save_points.h"
#include "run/model_run.h"

namespace xur {

void obs_files_init(model_run&) {}
// Keeps each point as the cards hand it; the save-point switch stays off,
// so nothing is set up or written.
void savept_point(model_run& run, const savept_entry& point) { run.output.savept.entered.push_back(point); }
void savept_init(model_run&) {}

}  // namespace xur
