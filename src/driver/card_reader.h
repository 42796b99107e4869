#pragma once
// The card reader, which turns the card file into an initialised flow
// model: module defaults, the chain of card routines, the grid, the
// initialisation order, the summaries and the start state.

namespace xur {

struct model_run;

// Every module's settings at their defaults, in the order the cards are
// read: what each card routine finds before its cards.
void module_defaults(model_run& run);

// Reads the card file: version, module defaults, the card loop, the grid,
// the module set-up, the summaries and the start state of the flow.
void read_cards(model_run& run);

}  // namespace xur
