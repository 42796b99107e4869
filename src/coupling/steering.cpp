#include "coupling/steering.h"

#include "frame/card_values.h"
#include "run/model_run.h"

namespace xur {

// Until the coupling is built no card is a steering card.
bool steer_cards(model_run&, card_stream&, const std::string&) { return false; }

}  // namespace xur
