#pragma once
// Sediment inflow settings and the sediment flux and source strings that the
// cards name. The boundary-input reader completes the counts and builds the
// boundary records from these at initialisation.

#include <string>
#include <vector>

#include "frame/real.h"

namespace xur {

// Inflow kind at inflow faces without a sediment flux string.
enum sed_inflow_kind : int { inflow_capacity = 1, inflow_rate = 2 };

// One SEDIMENT_FLUX_CELLSTRING or SEDIMENT_SOURCE_CELLSTRING card: each
// keeps its own file and its whole group path.
struct sed_cellstring {
  std::string file;  // model data file
  std::string path;  // group path in it
};

struct sed_bnd_inputs {
  int sediment_inflow_bc = inflow_capacity;       // SEDIMENT_INFLOW_BC
  real sediment_inflow_transport_rate = 0.0f;     // SEDIMENT_INFLOW_TRANSPORT_RATE, kg/s
  real sediment_inflow_loading_factor = 1.0f;     // SEDIMENT_INFLOW_LOADING_FACTOR
  int nsedflux = 0;                               // flux strings (cards, then the boundaries)
  int nsedsrc = 0;                                // source strings
  int nsedbnd = 0;                                // nsedflux + nsedsrc
  std::vector<sed_cellstring> sedflux_strings;    // one per SEDIMENT_FLUX_CELLSTRING card, in card order
  std::vector<sed_cellstring> sedsrc_strings;     // one per SEDIMENT_SOURCE_CELLSTRING card
};

}  // namespace xur
