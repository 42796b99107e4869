#include "coupling/roller_solve.h"

namespace xur {

// Stand-in until the roller solver lands: adds nothing to the wave fields.
void roller_solve(model_run&) {}

}  // namespace xur
