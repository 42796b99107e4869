/*
 * Resets the salinity settings to their defaults; the other four routines leave the run untouched.
 */
#include "sediment/transport/sal_standin.h"

#include "run/model_run.h"

namespace xur {

void sal_default(model_run& run) { run.salinity_settings = sal_params{}; }
bool sal_cards(model_run&, card_stream&, const std::string&) { return false; }
void sal_init(model_run&) {}
void sal_print(model_run&) {}
void sal_step(model_run&) {}

}  // namespace xur
