#pragma once
// The hydrodynamic initialisation: once the cards and the grid are read,
// it derives what the cards leave open (density or salinity, viscosity,
// ramp, time scheme, Coriolis parameter, turbulence and advection
// fallbacks, solver iteration limits), makes the flow state and runs the
// first wet and dry update.

#include <functional>

#include "frame/real.h"

namespace xur {

struct model_run;

// The whole initialisation, in its fixed order. Stops the run without a
// time step (HYDRO_TIMESTEP).
void hydro_init(model_run& run);

// The flow's start (flow_start.cpp).
//
// A start from a file: the wet and dry cells, their levels and depths from
// the pressure read, the ghost cells from the cells inside, and the
// previous time level as the start. A dry cell keeps no current and, unless
// the file gave the pressure itself, starts 1e-4 m below the minimum depth
// above its bed.
void flow_hotstart(model_run& run);

// A water level (m) as a function of a cell centre (x, y) and its bed
// elevation zb.
using start_level_fn = std::function<double(double x, double y, double zb)>;
// The level of a test or benchmark, on every active cell and at every time
// level the schemes look back to; the depth at least the minimum depth.
void apply_start_level(model_run& run, const start_level_fn& start_level);

// The state every start ends with, from the levels in place: the wet and
// dry cells (all dry turns ponding on), the wet-cells gradient operator,
// the levels, the water balance's start depths, the bed's gradients and
// face values, the pressure gradients, the face fluxes of a cold start or
// of a file without them, the bed friction and the eddy viscosity.
void start_state(model_run& run);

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
