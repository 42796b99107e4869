#pragma once
// The five transport-capacity formulas behind TRANSPORT_FORMULA; the one
// table that maps the code to its routine is sed_capacity_update
// (sed_capacity.h):
//   1 LUND-ORVA  sedcapac_lund (sedcapac_lund.h)
//   2 VAN_RIJN   sedcapac_vanrijn
//   3 WATANABE   sedcapac_watanabe
//   4 SOULSBY    sedcapac_soulsby
//   5 WU         sedcapac_wu
// Each fills CtstarP and rsk of every active cell and class, and nothing
// else. With Qb, Qs the bed and suspended loads (m^2/s) after
// BED_LOAD_SCALE_FACTOR and SUSP_LOAD_SCALE_FACTOR, U the current speed and
// h the depth:
//   CtstarP = min(rho_s (Qb + Qs) / (U h), CONCENTRATION_CAPACITY_MAX)
//   rsk     = Qs / (Qb + Qs)
// each with the small floors its routine names. Waves count from run mode 3
// on, once their fields exist. A dry cell gets capacity 0 and rsk 1 (WU:
// rsk 0). A code outside 1 to 5 runs no formula and leaves both as they
// were. None of them allocates.

namespace xur {

struct model_run;
struct sed_conc_state;

// A cell that carries nothing (dry, or too slow for WATANABE): capacity 0
// and rsk 1 for every class.
void no_capacity_cell(sed_conc_state& c, int i, int nsed);

// Van Rijn (2007), J. Hydraulic Eng. 133(6): van_rijn_capacity_waves with the
// orbital velocity Worb and period wper, van_rijn_capacity_current without
// waves; the class diameter serves as d50 and d90. U h is floored at 1e-15.
void sedcapac_vanrijn(model_run& run);

// Watanabe (1987), Coastal Sediments '87: q = A (tau - xi tau_cr) U /
// (rho_w g) with tau the current bed stress taub, or with waves its
// combination with the wave stress; CtstarP = rho_s q / (U h), unaffected by
// the scale factors. The split into bed and suspended load comes from the
// van Rijn rates (class diameter as d50, the cell's d90). A cell with
// iwet U <= 1e-4 m/s gets capacity 0 and rsk 1.
void sedcapac_watanabe(model_run& run);

// Soulsby-van Rijn, Soulsby (1997), Dynamics of Marine Sands, section 9.3:
// soulsby_capacity_waves with the drag coefficient Cd = (0.4 / (ln(h / z0) -
// 1))^2, z0 = min(0.0006 m, h), and the rms orbital velocity Worbrep /
// sqrt(2); soulsby_capacity_current without waves. U h is floored at 1e-5.
void sedcapac_soulsby(model_run& run);

// Wu, Wang and Jia (2000), J. Hydraulic Research 38(6), with its own laws
// (sedcapac_wu.cpp); the depth is floored at 3 min_depth.
void sedcapac_wu(model_run& run);

}  // namespace xur
