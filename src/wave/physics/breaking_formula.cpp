/*
 * Maps the breaking option to a function pointer, so callers evaluate either formula alike.
 */
#include "wave/physics/breaking_formula.h"

#include "wave/physics/breaking_battjes_janssen.h"
#include "wave/physics/breaking_janssen_battjes.h"

namespace xur {

breaking_fn breaking_formula_for(int iwvbk) {
  return iwvbk == 4 ? breaking_limited_erf : breaking_limited_frac;
}

}  // namespace xur
