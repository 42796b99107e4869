#pragma once
// The hydrodynamic initialisation: once the cards and the grid are read,
// it derives what the cards leave open (density or salinity, viscosity,
// ramp, time scheme, Coriolis parameter, turbulence and advection
// fallbacks, solver iteration limits), makes the flow state and runs the
// first wet and dry update.

#include "frame/real.h"

namespace xur {

struct model_run;

// The whole initialisation, in its fixed order. Stops the run without a
// time step (HYDRO_TIMESTEP).
void hydro_init(model_run& run);

// A start from a file (flow_hotstart.cpp): the wet and dry cells, their
// levels and depths from the pressure read, the ghost cells from the cells
// inside, and the previous time level as the start. A dry cell keeps no
// current and, unless the file gave the pressure itself, starts 1e-4 m
// below the minimum depth above its bed.
void flow_hotstart(model_run& run);

// The salinity at which the UNESCO (1981) one-atmosphere density equals
// `density` at `temperature`, by the secant method from 25 and 35 ppt
// (steps and residuals below 0.001, at most 100 iterations). Water
// lighter than fresh water at the temperature has no such salinity: the
// result is then 0 and `fresher` is set.
struct salinity_search {
  real salinity = 0.0f;  // ppt, never below 0
  int iterations = 0;
  bool fresher = false;
};
salinity_search salinity_from_density(real temperature, real density);

// The solver iteration counts that no card gave and, without
// HYDRO_MAX_ITERATIONS, the number of outer iterations, by solver type and
// number of active cells.
void hydro_iteration_limits(model_run& run);

}  // namespace xur
