// The structure cards: the one-line cards that define all structures of a
// type on one line, the dispatch to the gate, weir and culvert blocks, and
// the rubble-mound block.
//
// The counts, cumulative cell offsets and operation types stand on the
// card's own line; the values after them may continue on lines that hold
// numbers only.

#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "structures/block_cards.h"
#include "structures/forchheimer.h"
#include "structures/struct_blocks.h"
#include "structures/struct_module.h"

namespace xur {

namespace {

// Five dataset keywords and four constants, each given once, make ten lines together with the end
// card; a new keyword needs a higher limit.
constexpr int rubble_block_lines = 10;
// Must not be less than the longest keyword, FORCHHEIMER_COEFF_METHOD_DATASET with its 32
// characters.
constexpr int rubble_keyword_width = 34;

// The n cumulative offsets of the card's own line into `off` (offset(0) =
// 0); they must not decrease.
void read_offsets(model_run& run, card_stream& cards, block_values& v, int n, cumulative_offsets& off) {
  // Sizes the offsets and sets the zero entry that the first comparison below needs.
  off.reset(n);
  for (int k = 1; k <= n; ++k) {
    off(k) = v.own_integer();
    // Offsets 3 5 5 give structure 1 the cells 1 to 3, structure 2 the cells 4 and 5, and
    // structure 3 none: equal neighbours pass as an empty range. As the first offset is compared
    // with 0, a negative one is refused too.
    if (off(k) < off(k - 1)) {
      diag_error(run.diag, "Invalid Card Specification: ", cards.line(),
                 "  The cumulative cell offsets must not decrease");
    }
  }
}

// Reads the gates strictly by position: count, offsets, all cells, all distribution coefficients,
// then six values per gate. One gate of two cells therefore takes 1 + 1 + 2 + 2 + 6 = 12 numbers,
// and a changed order here would shift every value after it without notice.
void tide_gate_card(model_run& run, card_stream& cards) {
  block_values v(run.diag, cards);
  const int n = v.own_integer();
  // A negative count is no count: it would run as no structures at all.
  card_check_range(run.diag, cards, card_range::count, n);
  // Leaves before define_once, so a count of 0 does not use up the single definition allowed for
  // the gates.
  if (n == 0) return;
  tide_gate_data& t = run.structures.gates;
  // The name given here is what the schedule card later looks for in defined_by.
  define_once(run.diag, t.cards, "TIDE_GATE", "tide gates", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  run.structures.ntidegate = n;
  read_offsets(run, cards, v, n, t.gate_cell_off);
  // The last offset is the number of cells of all gates together, so the offsets must be read
  // before any per-cell array is sized.
  const int ncells = t.gate_cell_off.total();
  t.gate_cells.resize(ncells);
  t.gate_dist_coef.resize(ncells);
  // The lists are not interleaved: for two cells the line holds cell, cell, coefficient,
  // coefficient.
  for (int i = 1; i <= ncells; ++i) t.gate_cells(i) = v.next_integer();
  for (int i = 1; i <= ncells; ++i) t.gate_dist_coef(i) = v.next_real();
  t.gate_orient.resize(n);
  t.gate_flow_coef.resize(n, 2);
  t.gate_open_height.resize(n);
  t.gate_bottom_elev.resize(n);
  t.gate_meth.resize(n);
  for (int k = 1; k <= n; ++k) {
    t.gate_orient(k) = v.next_integer();
    t.gate_flow_coef(k, 1) = v.next_real();
    t.gate_flow_coef(k, 2) = v.next_real();
    t.gate_open_height(k) = v.next_real();
    t.gate_bottom_elev(k) = v.next_real();
    t.gate_meth(k) = v.next_integer();
  }
  v.unit_word();  // values of several kinds: no unit word
  // From here on the arrays hold results of the run, not card values; they start at zero, with
  // every gate cell closed until the schedule is evaluated.
  t.gate_dq_down.resize(ncells, 0.0f);
  t.gate_dq_up.resize(ncells, 0.0f);
  t.gate_cond.resize(ncells, 0.0f);
  t.gate_open.resize(ncells, 0);
  t.gate_q.resize(ncells, 0.0f);
  t.gate_flow.resize(n, 0.0f);
  t.gate_dir_to.resize(n);
  t.gate_dir_from.resize(n);
  // Needs the orientations read and both direction arrays sized; the ebb gates compare the water
  // levels on these two sides.
  set_directions(t.gate_orient, t.gate_dir_to, t.gate_dir_from);
}

// Adds the opening schedule to gates defined by the one-line card. It takes the number of gates
// from that card and carries no count of its own.
void gate_schedule_card(model_run& run, card_stream& cards) {
  const std::string keyword = "TIDE_GATE_OPERATION_SCHEDULE";
  tide_gate_data& t = run.structures.gates;
  // Gates from a block are refused here, because that block has its own schedule section.
  if (t.cards.defined_by != "TIDE_GATE") card_out_of_place(run.diag, keyword, "TIDE_GATE must come first");
  // A filled type array doubles as the mark that a schedule was read, so it must not be sized
  // anywhere earlier on this path.
  if (!t.gate_op_type.empty()) card_out_of_place(run.diag, keyword, "The tide gates have their schedule already");
  const int n = run.structures.ntidegate;
  block_values v(run.diag, cards);
  t.gate_op_type.resize(n);
  for (int k = 1; k <= n; ++k) t.gate_op_type(k) = v.own_integer();
  // These offsets count control values, not cells. A regular gate with 3 values followed by a
  // designated gate with 4 has offsets 3 7: the first uses values 1 to 3 as start, period and
  // duration, the second uses 4 to 7 as two pairs of start and duration.
  read_offsets(run, cards, v, n, t.gate_ctrl_off);
  const int m = t.gate_ctrl_off.total();
  t.gate_ctrl.resize(m);
  for (int i = 1; i <= m; ++i) t.gate_ctrl(i) = v.next_real();
  v.unit_word();
  t.cards.given.insert(keyword);
}

// Follows the layout of the gate card, also with six values per structure, but with a type code
// after the orientation and a crest in place of the opening height and bottom. Weirs have no
// schedule, hence no open flags.
void weir_card(model_run& run, card_stream& cards) {
  block_values v(run.diag, cards);
  const int n = v.own_integer();
  // A negative count is no count: it would run as no structures at all.
  card_check_range(run.diag, cards, card_range::count, n);
  // As with the gates, a zero count leaves the weirs undefined and a later card free to define
  // them.
  if (n == 0) return;
  weir_data& w = run.structures.weirs;
  define_once(run.diag, w.cards, "WEIR", "weirs", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  run.structures.nweir = n;
  read_offsets(run, cards, v, n, w.weir_cell_off);
  const int ncells = w.weir_cell_off.total();
  w.weir_cells.resize(ncells);
  w.weir_dist_coef.resize(ncells);
  for (int i = 1; i <= ncells; ++i) w.weir_cells(i) = v.next_integer();
  for (int i = 1; i <= ncells; ++i) w.weir_dist_coef(i) = v.next_real();
  w.weir_orient.resize(n);
  w.weir_type.resize(n);
  w.weir_flow_coef.resize(n, 2);
  w.weir_crest_elev.resize(n);
  w.weir_meth.resize(n);
  for (int k = 1; k <= n; ++k) {
    w.weir_orient(k) = v.next_integer();
    // Has to be read even though it does not affect the flow, or the coefficients after it would
    // be taken from the wrong place.
    w.weir_type(k) = v.next_integer();
    w.weir_flow_coef(k, 1) = v.next_real();
    w.weir_flow_coef(k, 2) = v.next_real();
    w.weir_crest_elev(k) = v.next_real();
    w.weir_meth(k) = v.next_integer();
  }
  v.unit_word();
  // Flow results per cell and per weir, zero until the run computes them.
  w.weir_dq_down.resize(ncells, 0.0f);
  w.weir_dq_up.resize(ncells, 0.0f);
  w.weir_q.resize(ncells, 0.0f);
  w.weir_flow.resize(n, 0.0f);
  w.weir_dir_to.resize(n);
  w.weir_dir_from.resize(n);
  set_directions(w.weir_orient, w.weir_dir_to, w.weir_dir_from);
}

// Needs no offsets, since a culvert always has exactly two cells; each culvert takes 17 values in
// a row.
void culvert_card(model_run& run, card_stream& cards) {
  block_values v(run.diag, cards);
  const int n = v.own_integer();
  // A negative count is no count: it would run as no structures at all.
  card_check_range(run.diag, cards, card_range::count, n);
  if (n == 0) return;
  culvert_data& c = run.structures.culverts;
  define_once(run.diag, c.cards, "CULVERT", "culverts", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  run.structures.nculvert = n;
  c.culvert_cells.resize(n, 2);
  // Integer arrays, kept apart from the real ones below; both are filled from the card for every
  // culvert.
  for (auto* a : {&c.culvert_type, &c.culvert_flap}) a->resize(n);
  // Thirteen of these are read below. The radius is derived from the width, and the flow, the two
  // cell contributions and the velocity stay at zero until the run sets them.
  for (auto* a : {&c.culvert_radius, &c.culvert_width, &c.culvert_height, &c.culvert_length, &c.culvert_darcy,
                  &c.culvert_manning, &c.culvert_invert1, &c.culvert_invert2, &c.culvert_entry_loss1,
                  &c.culvert_entry_loss2, &c.culvert_exit_loss1, &c.culvert_exit_loss2, &c.culvert_angle1,
                  &c.culvert_angle2, &c.culvert_q, &c.culvert_dq1, &c.culvert_dq2, &c.culvert_vel}) {
    a->resize(n, 0.0f);
  }
  for (int k = 1; k <= n; ++k) {
    c.culvert_cells(k, 1) = v.next_integer();
    c.culvert_cells(k, 2) = v.next_integer();
    c.culvert_type(k) = v.next_integer();
    c.culvert_flap(k) = v.next_integer();
    c.culvert_width(k) = v.next_real();
    c.culvert_height(k) = v.next_real();
    c.culvert_invert1(k) = v.next_real();
    c.culvert_invert2(k) = v.next_real();
    c.culvert_length(k) = v.next_real();
    // The losses are grouped by end, entry and exit of end 1 and then of end 2, unlike the block,
    // whose cards group them by entry and exit.
    c.culvert_entry_loss1(k) = v.next_real();
    c.culvert_exit_loss1(k) = v.next_real();
    c.culvert_entry_loss2(k) = v.next_real();
    c.culvert_exit_loss2(k) = v.next_real();
    c.culvert_darcy(k) = v.next_real();
    c.culvert_manning(k) = v.next_real();
    c.culvert_angle1(k) = v.next_real();
    c.culvert_angle2(k) = v.next_real();
  }
  v.unit_word();
  for (int k = 1; k <= n; ++k) {
    // The card has no radius of its own: a width of 1.2 m gives 0.6 m, for a box as well.
    c.culvert_radius(k) = 0.5f * c.culvert_width(k);
    // The card gives degrees but the arrays hold radians from here on, so 90 becomes about 1.571.
    // Running this twice on the same culvert would spoil its angles.
    c.culvert_angle1(k) = c.culvert_angle1(k) * pi / 180.0f;
    c.culvert_angle2(k) = c.culvert_angle2(k) * pi / 180.0f;
  }
}

// Reads mounds with explicit cell lists, then turns the rock properties of each mound into its
// resistance coefficients at once.
void rubble_mound_card(model_run& run, card_stream& cards) {
  block_values v(run.diag, cards);
  const int n = v.own_integer();
  // A negative count is no count: it would run as no structures at all.
  card_check_range(run.diag, cards, card_range::count, n);
  if (n == 0) return;
  rubble_mound_data& r = run.structures.rubble;
  define_once(run.diag, r.cards, "RUBBLE_MOUND", "rubble mounds", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  run.structures.nrubmound = n;
  read_offsets(run, cards, v, n, r.rubble_cell_off);
  const int ncells = r.rubble_cell_off.total();
  r.rubble_cells.resize(ncells);
  for (int i = 1; i <= ncells; ++i) r.rubble_cells(i) = v.next_integer();
  // These are sized per mound, not per cell: all cells of a mound share one diameter, porosity and
  // method. The zeros matter for a and b, which keep them when the method is unknown.
  for (auto* a : {&r.rubble_diam, &r.rubble_porosity, &r.rubble_forch_method, &r.rubble_forch_a,
                  &r.rubble_forch_b}) {
    a->resize(n, 0.0f);
  }
  for (int k = 1; k <= n; ++k) {
    r.rubble_diam(k) = v.next_real();
    r.rubble_porosity(k) = v.next_real();
    // Held as a real although it is a number of a method; it is turned into an integer further
    // down.
    r.rubble_forch_method(k) = v.next_real();
  }
  v.unit_word();
  // The viscosity is the one known now: only a viscosity card before this
  // one changes it. An unknown method is stopped by the set-up.
  for (int k = 1; k <= n; ++k) {
    const real m = r.rubble_forch_method(k);
    // Compares exactly, which is sound for small whole numbers in floating point. A value of 2.5
    // becomes 0, an unknown method, whereas a plain cast would quietly make it 2.
    const int method = m == 1.0f ? 1 : m == 2.0f ? 2 : m == 3.0f ? 3 : m == 4.0f ? 4 : 0;
    // Writes straight into the arrays through the reference arguments. For method 0 it returns
    // false and leaves both entries at zero.
    forchheimer_coefficients(method, r.rubble_diam(k), r.rubble_porosity(k), run.flow_constants.kin_viscosity,
                             r.rubble_forch_a(k), r.rubble_forch_b(k));
  }
}

// RUBBLE_MOUND_BEGIN .. RUBBLE_MOUND_END, within 10 lines; every line is
// read alike, a later line replaces an earlier one.
void rubble_mound_block(model_run& run, card_stream& cards) {
  rubble_mound_data& r = run.structures.rubble;
  // Set before any line is read, so even a block with no keywords switches the block's mounds on.
  r.rubble_block_on = 1;
  // Ties a keyword to the two strings in the run that its card fills. The pointers aim into the
  // run's own data, so what is read outlasts these local tables.
  struct dataset_card {
    const char* keyword;
    std::string* file;
    std::string* path;
  };
  struct constant_card {
    const char* keyword;
    real* value;
  };
  const dataset_card datasets[] = {
      {"RUBBLE_MOUND_DATASET", &r.rubble_mound_file, &r.rubble_mound_path},
      {"ROCK_DIAMETER_DATASET", &r.rubble_diam_file, &r.rubble_diam_path},
      {"STRUCTURE_POROSITY_DATASET", &r.rubble_porosity_file, &r.rubble_porosity_path},
      {"STRUCTURE_BASE_DEPTH_DATASET", &r.rubble_base_file, &r.rubble_base_path},
      {"FORCHHEIMER_COEFF_METHOD_DATASET", &r.rubble_method_file, &r.rubble_method_path}};
  // The method is among the real constants because its field is a real, like the other three. A
  // constant and a dataset for the same property have separate fields, so giving one does not
  // erase the other.
  const constant_card constants[] = {{"ROCK_DIAMETER_CONSTANT", &r.rubble_diam_const},
                                     {"STRUCTURE_POROSITY_CONSTANT", &r.rubble_porosity_const},
                                     {"STRUCTURE_BASE_DEPTH_CONSTANT", &r.rubble_base_const},
                                     {"FORCHHEIMER_COEFF_METHOD", &r.rubble_method_const}};
  // The callback handles one line by its keyword and reports whether it knew it, leaving unknown
  // keywords to the line reader.
  read_block_lines(run.diag, cards, rubble_block_lines, rubble_keyword_width, "RUBBLE_MOUND_BEGIN", "RUBBLE_MOUND_END",
                   "RUBBLE_MOUND_BEGIN", [&](const std::string& key) {
    bool known = false;
    for (const auto& d : datasets) {
      // The whole keyword must match: FORCHHEIMER_COEFF_METHOD is also the beginning of the
      // dataset keyword, and a prefix test would confuse the two.
      if (key != d.keyword) continue;
      card_dataset(run.diag, cards, run.files.grid_file, run.files.flow_path, *d.file, *d.path);
      known = true;
    }
    for (const auto& c : constants) {
      if (key != c.keyword) continue;
      card_real(run.diag, cards, *c.value);
      known = true;
    }
    return known;
  });
}

}  // namespace

// Passes the card to the reader for its keyword. Matches are exact, so the order of the branches
// does not matter, and WEIR cannot catch WEIR_BEGIN.
bool struct_card(model_run& run, card_stream& cards, const std::string& keyword) {
  if (keyword == "TIDE_GATE") {
    tide_gate_card(run, cards);
  } else if (keyword == "TIDE_GATE_OPERATION_SCHEDULE") {
    gate_schedule_card(run, cards);
  } else if (keyword == "TIDE_GATE_BEGIN") {
    read_tide_gate_block(run, cards);
  } else if (keyword == "WEIR") {
    weir_card(run, cards);
  } else if (keyword == "WEIR_BEGIN") {
    read_weir_block(run, cards);
  } else if (keyword == "CULVERT") {
    culvert_card(run, cards);
  } else if (keyword == "CULVERT_BEGIN") {
    read_culvert_block(run, cards);
  } else if (keyword == "RUBBLE_MOUND") {
    rubble_mound_card(run, cards);
  } else if (keyword == "RUBBLE_MOUND_BEGIN") {
    rubble_mound_block(run, cards);
  } else {
    // No value has been taken from the card at this point, so another routine can still read it
    // from its start.
    return false;
  }
  // Means that the keyword belongs here, not that a structure was defined: a card with count 0
  // also ends up at this line.
  return true;
}

}  // namespace xur
