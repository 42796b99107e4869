#include "output/out_standin.h"

#include "datafile/model_side/nl_model_side.h"
#include "output/diag_output.h"
#include "output/save_points.h"
#include "run/model_run.h"

namespace xur {

void stat_default(model_run& run) { run.stats = stat_groups{}; }
bool stat_cards(model_run&, card_stream&, const std::string&) { return false; }
// Only the reference time of the result datasets: the start date as a
// Julian date of our era. Without a start date (year 0) the conversion
// fails and the reference stays 0.0.
void out_files_init(model_run& run) {
  const run_clock& c = run.clock;
  double julian = 0.0;
  int status = -1;
  nl_calendar_to_julian(1, c.start_year, c.start_month, c.start_day, c.start_hour, c.start_minute, c.start_second,
                        julian, status);
  run.output.settings.reference_julian = status >= 0 ? julian : 0.0;
}
void obs_files_init(model_run&) {}
// Keeps each point as the cards hand it; the save-point switch stays off,
// so nothing is set up or written.
void savept_point(model_run& run, const savept_entry& point) { run.output.savept.entered.push_back(point); }
void savept_init(model_run&) {}
void stat_init(model_run&) {}
void out_print(model_run&) {}
void stat_print(model_run&) {}
void out_step(model_run&) {}
void stat_write_flow(model_run&) {}
void stat_write_sed(model_run&) {}
void stat_write_sal(model_run&) {}
// No debug datasets are written yet.
void diag_output(model_run&) {}

}  // namespace xur
