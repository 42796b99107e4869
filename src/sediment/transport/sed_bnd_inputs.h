#pragma once
// Sediment inflow settings, the sediment flux and source strings that the
// cards name, and the records that the boundary-input reader builds from
// them and from the boundaries' identification groups at initialisation:
// one per flux string (cards first, then flux, tidal, single and multiple
// water-level boundaries), then one per source string.

#include <string>
#include <vector>

#include "frame/array.h"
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

// How a record gives its rates.
enum sed_bnd_form : int {
  form_flux_total = 1,     // flux, one total series for all classes
  form_flux_classes = 2,   // flux, one series per class
  form_source_total = 3,   // source, one total series
  form_source_classes = 4  // source, one series per class
};

// One sediment flux boundary or source: its cells, each with the face
// across which its ghost cell lies, and its series in time.
struct sed_bnd_record {
  int nbcell = 0;        // cells of the string
  array1<int> bcells;    // nbcell: active cell numbers, in string order
  array1<int> bfaces;    // nbcell: local number of each cell's outward face
  int ntimes = 0;        // times of the series
  int itime = 0;         // interval of the last evaluation: times(itime) <= t < times(itime + 1); only grows
  int form = 0;          // sed_bnd_form
  array1<real> times;    // ntimes: h of model time, increasing
  array2<real> values;   // (ntimes, nsed): kg/s; the total forms fill column 1 only
  std::string file;      // model data file and group the record came from
  std::string path;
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
  array1<sed_bnd_record> sed_bnd_records;         // nsedbnd: the flux records, then the source records
  array2<real> qsedbnd;                           // (nsedbnd, nsed): kg/s, rate of each record and class now
  // (ncellsD) 1 at a ghost cell whose inflow concentration of every class a
  // flux record set this step, in Ctkstar; 0 elsewhere.
  array1<int> record_ghost;
};

}  // namespace xur
