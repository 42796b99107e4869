#include "numerics/numerics_standin.h"

#include "run/model_run.h"

namespace xur {

void solver_default(model_run& run) { run.solver.solver_state = 1; }
void der_default(model_run&) {}
bool der_cards(model_run&, card_stream&, const std::string&) { return false; }
void solver_alloc(model_run&) {}
void interp_cell2node_init(model_run&) {}
void der_init(model_run&) {}
void gradient_limited(model_run&, int, const array1<real>&, array1<real>&, array1<real>&) {}
void cell_to_face_values(model_run&, const array1<real>&, int, array2<real>&, const array1<real>&,
                         const array1<real>&) {}

}  // namespace xur
