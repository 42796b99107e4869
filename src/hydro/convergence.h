#pragma once
// How an outer iteration of the hydrodynamic step ends, and what happens
// when the step fails.
//
// The convergence test compares the residuals of the pressure-correction
// (rp), U and V equations (ruv, the larger of the two) with absolute limits
// and with their own values at the start of the step; it sets solver_state
// to 0 (diverged), 1 (go on), 2 (converged) or 3 (not converged at the last
// iteration with the variable time step on, so that the driver halves the
// next step). A residual that is no finite number is a divergence.
//
// The loop also ends where the step has stopped changing at the precision
// it is computed in, as the absolute limits (1e-8, 1e-7 by default) are
// often below what a single-precision level or velocity can resolve: when
// the residuals are below the spacing of the floats at the largest |p| and
// speed of the wet cells, or when both lie within their targets and have
// changed by less than a tenth over the last two iterations. Neither ends a
// step whose residuals still fall or grow faster than that, nor a step
// above its targets; the limits keep ending the loop wherever they are
// reached. hydro_params::outer_to_cap (benches and tests only) keeps the
// loop going to its last iteration.
//
// The reduction halves the step, takes the model time back to the start of
// the step and the state back to the previous time level, and rebuilds the
// derived fields so that the step can run again; the eighth halving within
// one step (dt_base / 256) stops the run, so the smallest step used is
// dt_base / 128.

namespace xur {

struct model_run;

// Sets solver_state, the reference and kept residuals and the relative
// measures; in debug mode writes one coded line for a decisive outcome.
void hydro_convergence(model_run& run);

// Halves dt and rolls the step back; stops the run at the eighth halving.
void timestep_reduce(model_run& run);

}  // namespace xur
