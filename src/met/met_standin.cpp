#include "met/met_standin.h"

#include "met/met_forcing.h"

namespace xur {

// The gridded forcing is set up by met_field_init once the initialisation
// lands; until then its per-step update finds nothing set up and does nothing.
void met_init(model_run&) {}
void met_print(model_run&) {}
// No forcing is read yet: the fields keep what they hold.
void wind_curve_update(model_run&) {}
void pres_curve_update(model_run&) {}
void met_station_update(model_run&) {}
void wind_drag_update(model_run&) {}

}  // namespace xur
