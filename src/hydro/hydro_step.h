#pragma once
// The hydrodynamic time step: advances the water level (p = g times the
// level) and the depth-averaged currents by one step dt.
//
// The step first brings the boundary forcing, the wet and dry state, the
// wet-cell gradient operator, the wave fields (when the run has waves) and
// the meteorological forcing to the step's time and sets the transient
// terms. Then up to HYDRO_MAX_ITERATIONS outer iterations of a
// pressure-correction method (SIMPLEC): the U and V momentum equations are
// assembled and solved, the pressure correction pp follows from continuity,
// and the correction moves p, h, the velocities and the face fluxes; face
// pressures, face depths, the pressure gradient, boundary fluxes, friction
// and eddy viscosity are brought up to date. After each iteration
// hydro_convergence judges the residuals: the step ends when they are below
// their minima, or within their targets and no longer falling; a step still
// improving goes on to the cap, where one short of its targets ends as not
// converged with the variable time step on and as a divergence with it off.
// A failed solve or a divergence with the variable time step on halves dt,
// rolls the step back and runs it again (the eighth halving stops the run);
// with it off the run stops at once. After the iterations: precipitation,
// the end-of-step update, friction, the culvert report, the extremes line
// and the optional water balance.

#include <string>

#include "frame/real.h"

namespace xur {

struct model_run;

// Leaves solver_state (solve_converged, or solve_done or
// solve_not_converged when the iterations ran out), and the same in
// hydro_solver_state, which the solves after the step leave alone,
// eq_residual(1..3) and the reduction counters for the flow driver.
void hydro_step(model_run& run);

// The step line: "ntime=" (I8) ",  dt=" (F8.3) ", time=" (1PE12.5).
std::string hydro_step_line(int ntime, real dt, real time);
// A progress line: one blank, the iteration (I8), then per residual of the
// pressure correction, U and V three blanks and 1PE12.4.
std::string hydro_progress_line(int iteration, real rp, real ru, real rv);

}  // namespace xur
