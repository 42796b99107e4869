#pragma once
// The sediment step: one call per flow time step, after the hydrodynamic
// step, brings concentrations, bed and depth to the new time level.
//
//   A  hiding and exposure, DEY slope factor, capacity formula, mixing and
//      face diffusivity, BAILARD split, inflow boundary, the step's
//      switches, fall velocity and adaptation, total-load correction
//   B  outer iterations: per class assemble, correct, open boundaries,
//      structures, solve and clip; then bed-slope diffusion, wave-induced
//      transport, bed change, structures and the hard-bottom limiter, the
//      log line and the convergence test
//   C  residual, layer update, the log in the diagnostic file, d50 and d90
//   D  bed and depth: zb = zb1 + dzb, avalanching, bed gradients, the new
//      depth with the concentrations rescaled to keep the mass in the column
//   E  totals, extremes, balance, ghost cells
//
// It lives with the sediment set-up rather than with the transport
// formulas because it calls into the flow model (eddy viscosity, the NaN
// check of an equation, the debug datasets), whose own libraries rest on
// the transport library.

#include <string>

#include "frame/real.h"

namespace xur {

struct model_run;
struct sed_params;

void sed_step(model_run& run);

// The iteration log: " Sediment: iter      Ctk_res" (and "       errpbk"
// with several classes and SEDIMENT_COUPLING on), and the record
// (5X, I10, 1X, E13.4, 1X) of iteration `it` with Ctk_res (and errpbk).
std::string sed_log_header(const sed_params& s);
std::string sed_log_record(const sed_params& s, int it);

// The convergence test of outer iteration `it` of N, from iteration N / 2
// on: with one class Ctk_res at most 1e-8, or its change since the last
// test at most 1e-8 or 1 %; with several also errpbk. Keeps the values of
// a failed test as the previous ones.
bool sed_outer_converged(sed_params& s, int it, int N);

// The step's switches at model time t (hours): bed change (morph_on) and
// bed composition (composition_on). The flow of the next step reads
// morph_on (the bed-slope friction factor).
void sed_time_switches(sed_params& s, real t);

}  // namespace xur
