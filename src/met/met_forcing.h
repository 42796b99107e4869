#pragma once
// The per-step updates of the meteorological forcing that the
// hydrodynamic step calls while their switches are on: the wind curve, the
// pressure curve, the gridded wind and pressure fields, the met stations,
// and in the Lagrangian frame the drag of the wind relative to the current;
// and the roughness ratio of the wind's surface layer.
//
// Behind this header: met_field_update.cpp, met_step_forcing.cpp.

#include "frame/real.h"

namespace xur {

struct model_run;

void wind_curve_update(model_run& run);
// The pressure curve now: the rise of the boundary levels it gives
// (curve_level_rise), which bnd_barometric_level adds.
void pres_curve_update(model_run& run);
void met_field_update(model_run& run);
void met_station_update(model_run& run);
void wind_drag_update(model_run& run);

}  // namespace xur
