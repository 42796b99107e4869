#include "input/hotstart_standin.h"

#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

void hotstart_default(model_run& run) {
  hotstart_settings& h = run.hotstart;
  h = hotstart_settings{};
  h.hs_file = trimmed(run.files.flow_path) + "Hot_Start.h5";
}
bool hotstart_cards(model_run&, card_stream&, const std::string&) { return false; }
void hotstart_print(model_run&) {}
void read_initial_cond(model_run&) {}
void hotstart_init(model_run&) {}
void hotstart_write(model_run&) {}

}  // namespace xur
