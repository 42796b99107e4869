#pragma once
// The card reader, which turns the card file into an initialised flow
// model: module defaults, the chain of card routines, the grid, the
// initialisation order, the summaries and the start state.

namespace xur {

struct model_run;

// Reads the card file: version, module defaults, the card loop, the grid,
// the module set-up, the summaries and the start state of the flow.
void read_cards(model_run& run);

// On a cold start that writes hot start files, removes an earlier hot
// start output of the same name, so that a crash cannot leave an old state
// to be taken for this run's. Only a model data file that holds the
// datasets of every hot start file is removed; any other file of that name
// is left as it is, with a warning.
void remove_old_hot_start(model_run& run);

}  // namespace xur
