#pragma once
// The one place that maps the advection_scheme code to what the transport
// equations run: the face coefficient function of the momentum equations
// and of the sediment and salinity equations, and the deferred higher-order
// correction with its NVD weight.
//
//   code  name          coefficients (momentum / scalars)  correction
//   0     NONE          none / upwind                       skewness only
//   1     UPWIND        upwind                              skewness only
//   2     HYBRID        hybrid                              skewness only
//   3     POWERLAW      power law                           skewness only
//   4     EXPONENTIAL   exponential                         skewness only
//   5     HLPA          upwind                              HLPA
//   6-9   GAMMA, CUBISTA, ALVSMART, HOAB
//                       upwind                              NVD with the scheme's weight
//   10-18 MINMOD ... SMART
//                       upwind                              skewness only
//
// The skewness-only corrections run on grids with joint or polygon cells:
// the momentum one for every code but 0, the scalar one only under the
// SKEWNESS_CORRECTION switch. HLPA and NVD come in a first form for grids
// of plain four-face cells and a second form for every other grid. Codes 10
// to 18 are accepted and printed by name but select nothing of their own.

#include <array>

#include "numerics/advection_settings.h"
#include "numerics/convection_schemes.h"
#include "numerics/nvd_weights.h"

namespace xur {

constexpr int advection_scheme_count = 19;  // codes 0..18
// Index = code. Printed blank-filled to 32 characters by the summaries.
extern const std::array<const char*, advection_scheme_count> advection_scheme_names;

// Coefficient function of the momentum equations for a scheme code.
convection_fn momentum_convection_fn(const advection_settings& s);
// Coefficient function of the sediment and salinity equations.
convection_fn scalar_convection_fn(const advection_settings& s);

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
correction_choice scalar_correction(const advection_settings& s, bool all_regular, bool skewness_on);

}  // namespace xur
