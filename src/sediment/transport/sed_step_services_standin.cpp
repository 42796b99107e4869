// Stand-ins for the sediment routines still to be built: no wave-induced
// transport, totals, reports or balance.

#include "sediment/transport/sed_step_services.h"

namespace xur {

void sed_wave_induced(model_run&) {}
void sed_class_totals(model_run&) {}
void sed_print_extremes(model_run&) {}
void sed_mass_balance(model_run&) {}
void sed_debug_dump(model_run&, int, int) {}

}  // namespace xur
