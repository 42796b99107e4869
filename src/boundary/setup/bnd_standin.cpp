#include "boundary/setup/bnd_standin.h"

#include "boundary/setup/bnd_lists.h"
#include "run/model_run.h"

namespace xur {

bool bnd_card(model_run&, card_stream&, const std::string&) { return false; }

void bnd_init(model_run& run) {
  bnd_string_build(run.bnd);
  bnd_closed_faces(run.bnd, run.geometry);
}

void bnd_print(model_run&) {}

}  // namespace xur
