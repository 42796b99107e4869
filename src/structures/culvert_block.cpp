// The culvert block: each culvert joins its end-1 cell to its end-2 cell
// through a circular or box barrel. NUMBER_CULVERTS gives every culvert its
// defaults; two-ended quantities are given culvert after culvert, end 1
// then end 2.
//
//   CULVERT_BEGIN
//   NUMBER_CULVERTS 2
//   CELLS 10 20 30 40               culvert 1 joins 10 and 20, culvert 2 30 and 40
//   TYPE CIRCULAR BOX               "CIR..." circular, any other word box
//   FLAP_GATE ON OFF                a flap gate (flow from end 1 to end 2 only) or none
//   RADIUS 0.5 0.75                 or WIDTH: the card read last sets both
//   HEIGHT 1.0 1.0
//   LENGTH 20 30
//   INVERT_ELEVATIONS -2 -2 -1 -1
//   OUTFLOW_ANGLES 0 180 90 270     degrees, kept in radians
//   CULVERT_END

#include <algorithm>
#include <string>

#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "structures/block_cards.h"
#include "structures/struct_blocks.h"

namespace xur {

namespace {

constexpr int max_lines = 20;
constexpr int keyword_width = 37;
constexpr int word_width = 37;

// Friction coefficients are kept at least this large.
constexpr real min_friction = 0.001f;

struct culvert_reader {
  model_run& run;
  card_stream& cards;

  culvert_data& c() { return run.structures.culverts; }
  int n() { return run.structures.nculvert; }

  // A card read once the culverts are counted (before that it reads
  // nothing) counts as given.
  void given(const std::string& keyword) {
    if (c().cards.has("NUMBER_CULVERTS")) c().cards.given.insert(keyword);
  }

  void number(const std::string& keyword) {
    if (c().cards.has(keyword)) card_out_of_place(run.diag, keyword, keyword + " was given already");
    block_values values(run.diag, cards);
    int count = values.next_integer();
    values.unit_word();
    count = std::max(count, 0);  // a negative count defines no culvert
    run.structures.nculvert = count;
    culvert_data& t = c();
    t.culvert_cells.resize(count, 2);
    t.culvert_type.resize(count, culvert_box);
    t.culvert_flap.resize(count, 0);
    t.culvert_radius.resize(count);
    t.culvert_width.resize(count);
    t.culvert_height.resize(count);
    t.culvert_length.resize(count);
    t.culvert_darcy.resize(count, 0.04f);
    t.culvert_manning.resize(count, 0.02f);
    t.culvert_invert1.resize(count);
    t.culvert_invert2.resize(count);
    t.culvert_entry_loss1.resize(count, 0.5f);
    t.culvert_entry_loss2.resize(count, 0.5f);
    t.culvert_exit_loss1.resize(count, 0.5f);
    t.culvert_exit_loss2.resize(count, 0.5f);
    t.culvert_angle1.resize(count);
    t.culvert_angle2.resize(count);
    t.culvert_q.resize(count, 0.0f);
    t.culvert_dq1.resize(count, 0.0f);
    t.culvert_dq2.resize(count, 0.0f);
    t.culvert_vel.resize(count);
    t.cards.given.insert(keyword);
  }

  void cells(const std::string& keyword) {
    c().cards.cells_place = "line " + std::to_string(cards.line_number()) + " of " + cards.name();
    block_values values(run.diag, cards);
    for (int k = 1; k <= n(); ++k) {
      c().culvert_cells(k, 1) = values.next_integer();
      c().culvert_cells(k, 2) = values.next_integer();
    }
    values.unit_word();
    given(keyword);
  }

  // One word per culvert from the card's own line; `code` maps a word.
  template <class F>
  void words(const std::string& keyword, array1<int>& a, F code) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= n(); ++k) a(k) = code(values.next_word(word_width));
    given(keyword);
  }

  // ON or OFF for each culvert, read as every ON/OFF card reads them (their
  // first letters, in any case); another word is warned of and leaves that
  // culvert's flap gate as it was.
  void flap_gates(const std::string& keyword) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= n(); ++k) {
      const std::string word = values.next_word(word_width);
      const std::string w = upper_case(word);
      if (w.compare(0, 2, "ON") == 0) {
        c().culvert_flap(k) = 1;
      } else if (w.compare(0, 3, "OFF") == 0) {
        c().culvert_flap(k) = 0;
      } else {
        diag_warning(run.diag, "Invalid value for card: ", keyword, "  Value must be either ON or OFF",
                     card_line_place(cards),
                     "  Culvert " + std::to_string(k) + ": " + word + "; its flap gate stays " +
                         (c().culvert_flap(k) == 1 ? "ON" : "OFF"));
      }
    }
    given(keyword);
  }

  // Values in `unit` (empty: they take no unit word).
  void per_culvert(const std::string& keyword, array1<real>& a, std::string_view unit) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= n(); ++k) a(k) = values.next_real();
    values.convert(a, unit);
    given(keyword);
  }

  void both_ends(const std::string& keyword, array1<real>& end1, array1<real>& end2, std::string_view unit) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= n(); ++k) {
      end1(k) = values.next_real();
      end2(k) = values.next_real();
    }
    const unit_conversion c = values.unit_word(unit);
    for (array1<real>* a : {&end1, &end2}) {
      for (real& v : *a) {
        v = v * c.factor + c.offset;
        if (!std::isfinite(v)) card_value_error(run.diag, cards.line(), read_bad);
      }
    }
    given(keyword);
  }

  static void at_least(array1<real>& a, real floor) {
    for (real& v : a) v = std::max(v, floor);
  }

  void read_block() {
    culvert_data& t = c();
    read_block_lines(run.diag, cards, max_lines, keyword_width, "CULVERT_BEGIN", "CULVERT_END", "CULVERT_BEGIN",
                     [&](const std::string& key) {
      if (key == "NUMBER_CULVERTS") {
        number(key);
      } else if (key == "CELLS") {
        cells(key);
      } else if (key == "TYPE") {
        words(key, t.culvert_type, [](const std::string& w) {
          return w.compare(0, 3, "CIR") == 0 ? culvert_circular : culvert_box;
        });
      } else if (key == "FLAP_GATE") {
        flap_gates(key);
      } else if (key == "RADIUS") {
        // The two sizes stay tied: the card read last decides both, whatever the type.
        per_culvert(key, t.culvert_radius, "m");
        for (int k = 1; k <= n(); ++k) t.culvert_width(k) = 2.0f * t.culvert_radius(k);
      } else if (key == "WIDTH") {
        per_culvert(key, t.culvert_width, "m");
        for (int k = 1; k <= n(); ++k) t.culvert_radius(k) = 0.5f * t.culvert_width(k);
      } else if (key == "HEIGHT") {
        per_culvert(key, t.culvert_height, "m");
      } else if (key == "LENGTH") {
        per_culvert(key, t.culvert_length, "m");
      } else if (key == "DARCY_FRICTION_FACTOR") {
        per_culvert(key, t.culvert_darcy, "");
        at_least(t.culvert_darcy, min_friction);
      } else if (key == "MANNINGS_COEFFICIENT") {
        per_culvert(key, t.culvert_manning, "");
        at_least(t.culvert_manning, min_friction);
      } else if (key == "INVERT_ELEVATIONS") {
        both_ends(key, t.culvert_invert1, t.culvert_invert2, "m");
      } else if (key == "ENTRY_HEAD_LOSSES") {
        both_ends(key, t.culvert_entry_loss1, t.culvert_entry_loss2, "");
        at_least(t.culvert_entry_loss1, 0.0f);
        at_least(t.culvert_entry_loss2, 0.0f);
      } else if (key == "EXIT_HEAD_LOSSES") {
        both_ends(key, t.culvert_exit_loss1, t.culvert_exit_loss2, "");
        at_least(t.culvert_exit_loss1, 0.0f);
        at_least(t.culvert_exit_loss2, 0.0f);
      } else if (key == "OUTFLOW_ANGLES") {
        both_ends(key, t.culvert_angle1, t.culvert_angle2, "deg");
        for (real& a : t.culvert_angle1) a *= deg_to_rad;
        for (real& a : t.culvert_angle2) a *= deg_to_rad;
      } else {
        return false;
      }
      return true;
    });
  }
};

}  // namespace

void read_culvert_block(model_run& run, card_stream& cards) {
  define_once(run.diag, run.structures.culverts.cards, cards.keyword(), "culverts", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  culvert_reader{run, cards}.read_block();
}

}  // namespace xur
