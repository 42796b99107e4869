#pragma once
// The five transport-capacity formulas behind TRANSPORT_FORMULA; the one
// table that maps the code to its routine is sed_capacity_update
// (sed_capacity.h):
//   1 LUND-ORVA  sedcapac_lund (sedcapac_lund.h)
//   2 VAN_RIJN   sedcapac_vanrijn
//   3 WATANABE   sedcapac_watanabe
//   4 SOULSBY    sedcapac_soulsby
//   5 WU         sedcapac_wu
// Each fills CtstarP and rsk of every active cell and class; a dry cell
// gets capacity 0 and rsk 1. A code outside 1 to 5 runs no formula and
// leaves both as they were.

namespace xur {

struct model_run;

void sedcapac_vanrijn(model_run& run);
void sedcapac_watanabe(model_run& run);
void sedcapac_soulsby(model_run& run);
void sedcapac_wu(model_run& run);

}  // namespace xur
