#pragma once
// The routines of the sediment transport that the sediment step calls
// besides hiding and exposure, the capacity, the class equation, the
// bed-slope terms, the total-load correction, the bed change and the bed
// layers: the wave-induced transport, totals, reports, the balance and
// the inflow boundary. Each works on the sediment records of the run over
// the active cells.
//
// Behind this header: class_totals.cpp, debug_dump.cpp, mass_balance.cpp, sed_inflow_bnd.cpp, wave_induced.cpp.

namespace xur {

struct model_run;

// Wave-induced transport of every class along the wave direction: Qws from
// the formula's rate and the top-layer fraction, its net outflow per unit
// area taken from Sb; leaves the face weights in acoef.
void sed_wave_induced(model_run& run);
// Ct, Ctstar, the suspended fraction and the total transport per cell.
void sed_class_totals(model_run& run);
// The step's largest concentration, bed change and fraction change, one
// line on the console and in the diagnostic file.
void sed_print_extremes(model_run& run);
// The suspended volume the run starts with, taken once before the first
// sediment step changes anything; the balance counts only its change.
void sed_balance_start(model_run& run);
// The step's net efflux through the boundary faces, as the class equations
// carried it: after the outer iterations, before the bed moves.
void sed_boundary_efflux(model_run& run);
// The sediment budget of the step and since the start, as a report.
void sed_mass_balance(model_run& run);
// Sediment, flow and wave values of one cell and class, to the console and
// the diagnostic file.
void sed_debug_dump(model_run& run, int cell, int k);
// "Large bed change" and the dump of class 1 for every wet cell whose bed
// change exceeds half its depth, in cell order.
void sed_large_bed_changes(model_run& run);
// Inflow condition and flux records into the ghost cells; the boundary
// cells' bed into their ghost cells after the step.
void sed_inflow_bnd(model_run& run);
void sed_bnd_ghost(model_run& run);

}  // namespace xur
