#pragma once
// Stand-in for the solver and spatial-derivative set-up until the numerical
// methods land: defaults only, no cards, nothing to set up on an empty grid.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

struct solver_settings {
  // 1 iterating, 2 converged, 0 failed, 3 the last hydrodynamic step did not
  // converge with the variable time step on (the driver then halves the step)
  int solver_state = 1;
};

void solver_default(model_run& run);
void der_default(model_run& run);
bool der_cards(model_run& run, card_stream& cards, const std::string& keyword);
void solver_alloc(model_run& run);
void interp_cell2node_init(model_run& run);
void der_init(model_run& run);
// Gradient of a cell field through the all-cells operator.
void gradient_limited(model_run& run, int method, const array1<real>& field, array1<real>& gx, array1<real>& gy);
// Face values of a cell field from the field and its gradient.
void cell_to_face_values(model_run& run, const array1<real>& field, int method, array2<real>& face,
                         const array1<real>& gx, const array1<real>& gy);

}  // namespace xur
