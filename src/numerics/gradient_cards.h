#pragma once
// The spatial derivative cards: SPATIAL_DERIVATIVE_METHOD (and its three
// other spellings) chooses the gradient method, INVERSE_DISTANCE_POWER the
// power of the least-squares weights, SLOPE_LIMITER the gradient limiter.

#include <array>
#include <string>

#include "numerics/gradient_settings.h"

namespace xur {

struct model_run;
class card_stream;

// Indexed by gradient_method; 7 characters, blank-filled.
extern const std::array<std::string, 9> der_method_names;
// Indexed by slope_limiter; 10 characters, blank-filled.
extern const std::array<std::string, 9> limiter_names;

void der_default(model_run& run);
// A method without a coefficient scheme falls back to CBGG with a warning;
// an unknown method stops the run, an unknown limiter changes nothing.
bool der_cards(model_run& run, card_stream& cards, const std::string& keyword);

}  // namespace xur
