#pragma once
// Small services of the flow model around the hydrodynamic step: the
// gradients and face values the first step expects, the face depths and
// pressure gradient that follow from the face pressures, the NaN check of
// an assembled transport equation, and the continuity residual per cell.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct flow_constants;
struct flow_state;

// Once at start-up, after the initial condition: limited gradients of u
// and v, the limited pressure gradient, the face pressures (wet-aware
// linear values), then the face depths and the pressure gradient from them.
void hydro_init_grad(model_run& run);

// From the face pressures pface of every active cell:
//   hk(k,i) = max(min_depth, pface(k,i) / g - zbk(k,i)),
//   dpx(i) = sum_k dsx(k,i) pface(k,i) / areap(i), dpy likewise
// (Green-Gauss over the cell's faces). Ghost cells keep their gradients.
void face_depths_and_pressure_gradient(model_run& run);

// Checks su, sp and acoef of every active cell for values that are not a
// number: each one found gives a console line ("su(i)=NaN", "sp(i)=NaN",
// "acoef(k,i)=NaN") and a dump of the cell with equation code `code`; the
// debug datasets are written once per call. solver_state is 1 for a clean
// equation, 0 otherwise; the run goes on and the caller decides.
void check_eq_nan(model_run& run, int code);

// For the divergence stop: the first active cell whose water level or
// current is not a number, at the start of the step (where it came in)
// or else after it, as "  <field> not finite at cell <n> (as the grid file
// numbers it): <value>"; empty when every one is finite.
std::string first_non_finite_flow_cell(const model_run& run);

// The depth change of cell i over the step, by the step's time scheme:
// h - h1, or w0 h - w1 h1 + w2 h2 with the three-level weights; in double
// precision, so that equal depths give exactly 0.
double storage_depth(bool second_order, const flow_constants& fc, const flow_state& f, int i);

// res(i), i = 1..ncells, m^3 per step: storage change + (sum of the face
// fluxes) dt, less the precipitation minus evaporation volume when it is on.
// A conserving step leaves it near zero in every cell.
void continuity_residual(model_run& run, array1<real>& res);

}  // namespace xur
