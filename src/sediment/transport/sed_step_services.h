#pragma once
// The routines of the sediment transport that the sediment step calls
// besides hiding and exposure, the capacity, the class equation and the
// bed-slope terms: the total-load correction, bed change and composition, the
// bed layers, the wave-induced transport, totals, reports, the balance and
// the inflow boundary. Each works on the sediment records of the run over
// the active cells.

namespace xur {

struct model_run;

// Total-load correction factor btk by the exponential and the Rouse profile.
void sed_totcorr_exp(model_run& run);
void sed_totcorr_rouse(model_run& run);
// One size class: dzb(i) = MORPH_ACCEL_FACTOR dt / ((1 - porosity) rho_s)
//   (alphat(i) ws (Ctk(i) - Ctkstar(i)) + Sb(i)) for every active cell.
void sed_bedchange_class(model_run& run);
// Several classes: dzbk per class, dzb, the top-layer fractions and errpbk.
void sed_bedcomp_update(model_run& run);
// At every hard-bottom cell whose bed zb1 + dzb would lie below the hard
// bottom, CtstarP of every class is multiplied by 0.7.
void sed_hardbottom_limit(model_run& run);
void sed_layer_update(model_run& run);
void sed_mixlayer_thick(model_run& run);
void sed_wave_induced(model_run& run);
void sed_class_totals(model_run& run);
void sed_print_extremes(model_run& run);
void sed_mass_balance(model_run& run);
// Sediment, flow and wave values of one cell and class, to the console and
// the diagnostic file.
void sed_debug_dump(model_run& run, int cell, int k);
// Inflow condition and flux records into the ghost cells; the boundary
// cells' bed into their ghost cells after the step.
void sed_inflow_bnd(model_run& run);
void sed_bnd_ghost(model_run& run);

}  // namespace xur
