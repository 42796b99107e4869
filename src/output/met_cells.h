#pragma once
// The meteorological fields as the outputs write them: one value per cell
// (1 to ncellsD), taken from what the run's kind of wind and pressure has.
// A wind or pressure curve is one value for the whole grid and fills no
// per-cell array, and station wind keeps a per-cell stress only in the
// EULERIAN frame: these routines never read an array that the run's kind
// leaves empty.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// The EULERIAN wind stress (m^2/s^2, the stress over the water density)
// into x and y (resized to ncellsD): the per-cell stress where gridded or
// station wind keeps it (tauwindx, tauwindy), otherwise the wind curve's
// stress now (ramped) in every cell, otherwise 0. In the LAGRANGIAN frame
// the wind acts through the drag of the relative wind, formed anew in every
// outer iteration, and no stress is kept: a curve's stays 0, and so does the
// per-cell stress of a gridded wind; station wind keeps none.
void met_wind_stress_cells(const model_run& run, array1<real>& x, array1<real>& y);

// The atmospheric pressure (Pa) into p (resized to ncellsD): the gridded
// field (pressatm) where pressure files are read, otherwise the pressure
// curve's value now in every cell, otherwise the ambient pressure.
void met_pressure_cells(const model_run& run, array1<real>& p);

// The gradient of the atmospheric pressure (Pa/m) into x and y (resized to
// ncellsD): the gridded field's where pressure files are read, otherwise 0
// (a curve's pressure is the same everywhere).
void met_pressure_gradient_cells(const model_run& run, array1<real>& x, array1<real>& y);

}  // namespace xur
