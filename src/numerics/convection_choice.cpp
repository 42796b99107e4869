/*
 * Holds the scheme name table and the selectors that turn the scheme code, the kind of grid and
 * the skewness switch into routines. Coefficient and correction are picked separately from the
 * same code, and both are needed: HLPA and the NVD codes take the upwind coefficient and gain
 * their higher order from the correction.
 */
#include "numerics/convection_choice.h"

namespace xur {

const std::array<const char*, advection_scheme_count> advection_scheme_names = {
    "NONE",     "UPWIND", "HYBRID", "POWERLAW", "EXPONENTIAL", "HLPA",   "GAMMA",
    "CUBISTA",  "ALVSMART", "HOAB", "MINMOD",   "MUSCL",       "CHARM",  "HCUS",
    "HQUICK",   "OSPRE",  "KOREN",  "VAN_ALBADA", "SMART"};

namespace {

// Relies on the four codes being consecutive. A code added to this range also needs a case in
// nvd_of, or its NVD routine is paired with a null weight.
bool is_nvd(int code) { return code >= advection_gamma && code <= advection_hoab; }

nvd_fn nvd_of(int code) {
  switch (code) {
    case advection_gamma: return nvd_gamma;
    case advection_cubista: return nvd_cubista;
    case advection_alvsmart: return nvd_alvsmart;
    case advection_hoab: return nvd_hoab;
    default: return nullptr;
  }
}

}  // namespace

convection_fn momentum_convection_fn(const advection_settings& s) {
  switch (s.advection_scheme) {
    case advection_none: return scheme_none;
    case advection_hybrid: return scheme_hybrid;
    case advection_power_law: return scheme_power_law;
    case advection_exponential: return scheme_exponential;
    default: return scheme_upwind;
  }
}

convection_fn scalar_convection_fn(const advection_settings& s) {
  // Scalars keep their face coupling even when momentum has none.
  if (s.advection_scheme == advection_none) return scheme_upwind;
  return momentum_convection_fn(s);
}

correction_choice momentum_correction(const advection_settings& s, bool all_regular) {
  using c = advection_correction;
  const int code = s.advection_scheme;
  if (code == advection_none) return {};
  if (code == advection_hlpa) return {all_regular ? c::hlpa_corr_mom : c::hlpa_corr_mom2, nullptr};
  if (is_nvd(code)) return {all_regular ? c::nvd_corr_mom : c::nvd_corr_mom2, nvd_of(code)};
  // Plain four-face grids need no offset terms, so the remaining codes run uncorrected there.
  if (all_regular) return {};
  return {c::adv_corr_mom, nullptr};
}

correction_choice scalar_correction(const advection_settings& s, bool all_regular, bool skewness_on) {
  using c = advection_correction;
  const int code = s.advection_scheme;
  if (code == advection_hlpa) return {all_regular ? c::hlpa_corr_scalar : c::hlpa_corr_scalar2, nullptr};
  if (is_nvd(code)) return {all_regular ? c::nvd_corr_scalar : c::nvd_corr_scalar2, nvd_of(code)};
  // The switch is read only after HLPA and NVD have returned, so it does not affect them.
  if (all_regular || !skewness_on) return {};
  return {c::adv_corr_scalar, nullptr};
}

}  // namespace xur
