#pragma once
// The sediment formula library: stateless closed-form formulas, one file
// per family, each with its formula and source at the top. The callers
// loop over cells and classes, clip to the user's limits and store; the
// constants a formula needs (subgrav = (s - 1) g, watanabe_coef, the water
// density and viscosity) are its arguments. In the order a grain meets
// them:
//
//   settling_velocity.h        fall velocity (Soulsby; Wu and Wang; three ranges)
//   critical_shields.h         threshold Shields number (Soulsby-Whitehouse; piecewise fit)
//   critical_velocity.h        threshold current and orbital velocities (van Rijn 2007)
//   soulsby_van_rijn_rates.h   bed and suspended load, SOULSBY capacity
//   van_rijn_rates.h           bed and suspended load, VAN_RIJN and WATANABE capacities
//   watanabe_rates.h           wave-current bed stress and excess-stress rate
//   bedslope_factor.h          DEY bed-slope factor
//   hiding_functions.h         hiding and exposure of mixtures
//   adaptation_coefficients.h  suspended-load adaptation (Armanini-Di Silvio, Lin, Gallappatti)
//   bedload_velocity.h         speed of the bed load
//   class_bounds.h             size-class limits, diameters and percentiles
//   formula_fits.h             three fits kept as a library
//
// The total-load correction tables are in totcorr_tables.h.

#include "sediment/transport/adaptation_coefficients.h"
#include "sediment/transport/bedload_velocity.h"
#include "sediment/transport/bedslope_factor.h"
#include "sediment/transport/class_bounds.h"
#include "sediment/transport/critical_shields.h"
#include "sediment/transport/critical_velocity.h"
#include "sediment/transport/formula_fits.h"
#include "sediment/transport/hiding_functions.h"
#include "sediment/transport/load_rates.h"
#include "sediment/transport/settling_velocity.h"
#include "sediment/transport/soulsby_van_rijn_rates.h"
#include "sediment/transport/van_rijn_rates.h"
#include "sediment/transport/watanabe_rates.h"
