#include "met/met_standin.h"

#include "met/met_forcing.h"

#include <algorithm>
#include <cmath>

namespace xur {

void met_init(model_run&) {}
void met_print(model_run&) {}
// No forcing is read yet: the fields keep what they hold.
void wind_curve_update(model_run&) {}
void pres_curve_update(model_run&) {}
void met_field_update(model_run&) {}
void met_station_update(model_run&) {}
void wind_drag_update(model_run&) {}

}  // namespace xur
