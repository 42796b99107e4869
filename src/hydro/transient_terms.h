#pragma once
// The parts of the momentum and pressure-correction equations that stay
// fixed during one hydrodynamic step: the time derivative from the previous
// levels, by the two-level (first-order) or the three-level (second-order
// backward) scheme as the clock's time_order says, the wave forces of a run
// with waves, and the wind stress of the Eulerian frame.

namespace xur {

struct model_run;

// Fills sp_trans, su_trans, sv_trans, sp_trans_pc and su_trans_pc of every
// active cell.
void hydro_transient_terms(model_run& run);

}  // namespace xur
