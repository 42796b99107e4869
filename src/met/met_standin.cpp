#include "met/met_standin.h"

#include "met/met_field.h"
#include "met/met_forcing.h"
#include "run/model_run.h"

namespace xur {

// Of the initialisation only the gridded forcing's set-up is in place, so
// that a run with gridded wind or pressure has its fields before the steps
// update them.
void met_init(model_run& run) {
  if (run.met.wind_field_on || run.met_pres.pres_field_on) met_field_init(run);
}
void met_print(model_run&) {}
// No forcing is read yet: the fields keep what they hold.
void wind_curve_update(model_run&) {}
void pres_curve_update(model_run&) {}
void met_station_update(model_run&) {}
void wind_drag_update(model_run&) {}

}  // namespace xur
