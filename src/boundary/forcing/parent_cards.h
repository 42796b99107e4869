#pragma once
// The few cards of a parent run's card file that nesting needs: the
// parent's grid (file, kind, origin, orientation), its start, its
// projection and the names of its water-level and velocity solutions.
// Every other card of the file is skipped.

#include <string>

#include "frame/dates.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct parent_sim_record;

// The parent's start as its card file gives it.
struct parent_card_start {
  bool given = false;    // a start card set it
  real day = -999.0f;    // day number (days since 1899-12-30 with the fraction)
  calendar_time when;    // the same as calendar fields, for offsets in double
};

// Reads p.control_file. Sets p.par_grid_file (kept unless a grid card is
// read; a name without a directory takes the card file's), p.cell_types_path,
// p.par_origin_x, p.par_origin_y, p.par_grid_angle (360 minus the card
// value), p.par_telescoping and the words of p.par_proj that its projection
// blocks give; completes blank solution names from the names the parent run
// gives its output (p.vel_file and p.vel_path only when p.vel_on). Stops the
// run when the file is missing, when the parent and this run disagree on a
// LOCAL projection, or when no solution file is found.
void read_parent_cards(model_run& run, parent_sim_record& p, parent_card_start& start);

}  // namespace xur
