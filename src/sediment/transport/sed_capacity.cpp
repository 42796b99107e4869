/*
 * Picks one of five grid-wide capacity routines from a table by formula code, and supplies the
 * neutral values of a cell without capacity.
 */
#include "sediment/transport/sed_capacity.h"

#include <array>

#include "run/model_run.h"
#include "sediment/transport/capacity_formulas.h"
#include "sediment/transport/sedcapac_lund.h"

namespace xur {

namespace {

using capacity_routine = void (*)(model_run&);

// Index = TRANSPORT_FORMULA code - 1.
constexpr std::array<capacity_routine, 5> capacity_table = {sedcapac_lund, sedcapac_vanrijn, sedcapac_watanabe,
                                                            sedcapac_soulsby, sedcapac_wu};

}  // namespace

// A fraction of 1 leaves the face diffusivity, which sed_coef multiplies by rsk, undiminished.
void no_capacity_cell(sed_conc_state& c, int i, int nsed) {
  for (int k = 1; k <= nsed; ++k) {
    c.CtstarP(i, k) = 0.0f;
    c.rsk(i, k) = 1.0f;
  }
}

void sed_capacity_update(model_run& run, int formula) {
  // Code 5 reads entry 4; 0 or 6 would index outside the table.
  if (formula < 1 || formula > static_cast<int>(capacity_table.size())) return;
  capacity_table[static_cast<std::size_t>(formula - 1)](run);
}

}  // namespace xur
