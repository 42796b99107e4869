#pragma once
// The sediment inflow inputs: the flux and source records that the
// sediment cards and the boundaries' identification groups name.
//
// A record's group in a model data file holds
//   "Sed_Times"    hours of model time, increasing (one time: a constant)
//   "Sediment"     kg/s of all classes together at each time, or else
//   "Sediment_k"   kg/s of class k, one per class 1 to nsed (classes in
//                  order of diameter)
//   "Cells"        active cell numbers (groups named on the cards only)
// each of the length of "Sed_Times". The groups named on the cards must
// hold all of this, each card in its own file; a boundary's identification
// group becomes a record only when it holds "Sed_Times".

namespace xur {

struct model_run;

// Builds sed_bnd_records and qsedbnd once at start-up, after the
// boundaries are on the grid and nsed is final: the flux strings of the
// cards, then every flux, tidal, single and multiple water-level boundary
// whose identification group holds "Sed_Times", then the source strings.
// A card cell takes the outward face of the boundary string that holds it.
// Stops, naming file, group and property or cell, on a card file or group
// that is missing or incomplete, on a series that cannot be read and on a
// card cell off the boundary strings; warns once that sources are not
// applied.
void sed_bnd_read(model_run& run);

}  // namespace xur
