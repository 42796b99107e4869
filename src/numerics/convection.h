#pragma once
// Advection schemes: the scheme setting with its name table, the face
// coefficient functions that turn a face's diffusion conductance D and
// outward volume flux F into the neighbour coefficient acoef, the choice of
// coefficient function and deferred correction by scheme code, the
// normalised-variable (NVD) weight functions, and a small library of flux
// limiters, slope limiters and approximate Riemann fluxes.

#include <array>

#include "frame/real.h"
#include "numerics/advection_settings.h"

namespace xur {

struct model_run;

constexpr int advection_scheme_count = 19;  // codes 0..18
// Index = code. Printed blank-filled to 32 characters by the summaries.
extern const std::array<const char*, advection_scheme_count> advection_scheme_names;

// ---- Face coefficient functions: (D, F) -> acoef --------------------------

real scheme_none(real d, real f);
real scheme_upwind(real d, real f);
real scheme_hybrid(real d, real f);
real scheme_power_law(real d, real f);
real scheme_exponential(real d, real f);

using convection_fn = real (*)(real d, real f);

// Coefficient function of the momentum equations for a scheme code.
convection_fn momentum_convection_fn(const advection_settings& s);
// Coefficient function of the sediment and salinity equations.
convection_fn scalar_convection_fn(const advection_settings& s);

// ---- NVD weight functions ------------------------------------------------

double nvd_gamma(real phi);
double nvd_cubista(real phi);
double nvd_alvsmart(real phi);
double nvd_hoab(real phi);

using nvd_fn = double (*)(real phi);

// ---- Choice of the deferred higher-order correction ---------------------

// The correction routines by name; the second forms serve grids with joint
// or polygon cells.
enum class advection_correction {
  none,
  adv_corr_mom,
  hlpa_corr_mom,
  hlpa_corr_mom2,
  nvd_corr_mom,
  nvd_corr_mom2,
  adv_corr_scalar,
  hlpa_corr_scalar,
  hlpa_corr_scalar2,
  nvd_corr_scalar,
  nvd_corr_scalar2,
};

struct correction_choice {
  advection_correction routine = advection_correction::none;
  nvd_fn nvd = nullptr;  // the weight function for the nvd_corr_* routines
};

// all_regular: every active cell is a plain four-face cell (ncellsimple
// equals ncells). skewness_on: the SKEWNESS_CORRECTION switch.
correction_choice momentum_correction(const advection_settings& s, bool all_regular);
correction_choice scalar_correction(const advection_settings& s, bool all_regular,
                                    bool skewness_on);

// ---- Flux limiters psi(r) --------------------------------------------------

real limiter_superbee(real r);
real limiter_minmod(real r);
real limiter_clip2(real r);
real limiter_van_leer(real r);
real limiter_charm(real r);
real limiter_hcus(real r);
real limiter_hquick(real r);
real limiter_ospre(real r);
real limiter_koren(real r);
real limiter_van_albada(real r);
real limiter_smart(real r);

// ---- Slope limiters of two slopes -----------------------------------------

real slope_minmod(real a, real b);
real slope_mean(real a, real b);
real slope_harmonic(real a, real b);
real slope_van_albada(real a, real b);
real slope_mc(real a, real b);

// ---- Approximate Riemann fluxes across one face ---------------------------
// Depths hl, hr; the mass variable ml, mr whose jump enters the mass
// dissipation; velocities; the unit face normal (nx, ny). The flux is
// (q, q u, q v) of each side without the hydrostatic pressure term.

using riemann_flux = std::array<real, 3>;

// Wet sides: depth above drying_depth.
riemann_flux riemann_hll(const model_run& run, real hl, real hr, real ml, real mr, real ul,
                         real ur, real vl, real vr, real nx, real ny);
// Wet sides: depth at least min_depth.
riemann_flux riemann_hllc(const model_run& run, real hl, real hr, real ml, real mr, real ul,
                          real ur, real vl, real vr, real nx, real ny);
// Roe averages; no entropy fix and no dry-side test.
riemann_flux riemann_roe(real hl, real hr, real ml, real mr, real ul, real ur, real vl, real vr,
                         real nx, real ny);

}  // namespace xur
