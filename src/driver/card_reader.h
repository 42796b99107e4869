#pragma once
// The flow model's start-up, which turns the card file into an initialised
// flow model: module defaults, the chain of card routines, the grid, the
// initialisation order, the summaries and the start state.

#include "driver/driver_options.h"

namespace xur {

struct model_run;

// Every module's settings at their defaults, in the order the cards are
// read: what each card routine finds before its cards.
void module_defaults(model_run& run);

// Stops the run when the card file has no duration card (DURATION_RUN or a
// synonym) before its END_PARAMETERS: a run without one would take no step
// and end as if it had succeeded. A card file that cannot be opened is
// left to flow_startup to report.
void require_duration_card(model_run& run);

// The whole start-up of the flow model: the card file (version, module
// defaults, the card loop), the grid, the module set-up, the summaries, a
// start from a file and the start state of the flow. A test or benchmark
// may give a start level in `options`.
void flow_startup(model_run& run, const driver_options& options = {});

}  // namespace xur
