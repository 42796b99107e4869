// Stand-ins for the capacity formulas still to be built: they leave
// CtstarP and rsk as they are.

#include "sediment/transport/capacity_formulas.h"

namespace xur {

void sedcapac_vanrijn(model_run&) {}
void sedcapac_watanabe(model_run&) {}
void sedcapac_soulsby(model_run&) {}
void sedcapac_wu(model_run&) {}

}  // namespace xur
