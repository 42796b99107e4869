// The boundary card routine and the one-line boundary cards of older card
// files, with their tidal constituent and harmonic lists.

#include "boundary/setup/bnd_cards.h"

#include <algorithm>
#include <string>
#include <vector>

#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_sub_block.h"
#include "boundary/setup/boundary_id_card.h"
#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int list_line_limit = 37;
constexpr int list_word_length = 32;
// The word of a constituent list line before the constituent's name.
constexpr std::string_view constituent_word_stem = "TIDAL_CONSTITUENT_";

// An older string card: its record's string and, where the record has
// them, its forcing data from the same file and path. The card has no
// word for the kind of string, so the file gives it: the strings of a
// mesh file are node strings, those of any other file cell strings.
template <class R>
R& string_card(model_run& run, const card_stream& card, R& r) {
  card_bid_file(run.diag, card, run.files.flow_path, r.bid_file, r.bid_path, r.bid);
  r.string_kind =
      lower_case(split_path(trimmed(r.bid_file)).extension) == "2dm" ? string_nodestring : string_cellstring;
  return r;
}

template <class R>
void data_from_string(R& r) {
  r.data_file = r.bid_file;
  r.data_path = r.bid_path;
}

// The first word of a list line, at most 32 characters; blank for a line
// without one.
std::string list_word(const card_stream& card) {
  free_input in(card.line());
  std::string w;
  if (in.read(w) != read_ok) return "";
  return w.substr(0, list_word_length);
}

// The old-style pairing of a tidal string card with its constituent list:
// the record of the card, or the one a waiting list made.
void tidal_string_card(model_run& run, const card_stream& card, bool nodal_on) {
  bnd_lists& b = run.bnd;
  int n = b.tidal_waiting;
  if (!b.Tide_read || n == 0) {
    bnd_add_tidal(b);
    n = b.ntidal;
  }
  tidal_bnd_record& r = string_card(run, card, b.tidal_bnd(n));
  r.nodal_on = nodal_on;
  b.Tread = !b.Tide_read;
  b.Tide_read = false;
  b.tidal_waiting = b.Tread ? n : 0;
}

// The record that a finished list fills: the waiting card's, or a new one
// that now waits for its card.
tidal_bnd_record& list_record(bnd_lists& b) {
  if (!b.Tread || b.tidal_waiting == 0) {
    bnd_add_tidal(b);
    b.tidal_waiting = b.ntidal;
  }
  return b.tidal_bnd(b.tidal_waiting);
}

// The flag step after a list: a list that completed a card's pair leaves
// nothing waiting.
void list_done(bnd_lists& b) {
  if (b.Tread) {
    b.Tread = false;
    b.Tide_read = false;
    b.tidal_waiting = 0;
  }
}

// The line past a list's limit of 37: its end line is taken back for the
// card loop; any other line would be cut off from the list, which stops.
void line_past_list_limit(diag_state& d, card_stream& cards, const std::string& list_place, bool is_end) {
  if (is_end) {
    cards.unread();
    return;
  }
  diag_error(d, "List without its end line in its " + std::to_string(list_line_limit) + " lines", list_place,
             card_line_place(cards) + " is past the limit", "  Its lines count, comments included");
}

// The words a constituent list line may begin with, for the nearest one
// to a word that is none of them.
std::vector<std::string_view> constituent_list_words(std::vector<std::string>& storage) {
  storage.clear();
  for (std::string_view name : tidal_const_names()) storage.push_back(std::string(constituent_word_stem) + std::string(name));
  storage.emplace_back("TIDAL_CONSTITUENTS_END");
  return std::vector<std::string_view>(storage.begin(), storage.end());
}

// TIDAL_CONSTITUENTS_BEGIN: lines of a word whose characters 19 to 24 name
// a constituent (TIDAL_CONSTITUENT_M2), its amplitude (m) and phase
// (degrees), up to the word ending in "_END" there, within 37 lines. A
// TIDAL_CONSTITUENT_ word whose name the table does not hold, any other
// word but a comment, and the end of the card file inside the list stop
// the run.
void constituent_list(model_run& run, card_stream& cards) {
  bnd_lists& b = run.bnd;
  diag_state& d = run.diag;
  const std::string list_place = "  The list begins on line " + std::to_string(cards.line_number()) + " of " +
                                 cards.name();
  b.Tide_read = true;
  tidal_const_year table;
  tidal_const_table(run.clock.start_year, table);
  array1<real> amp_read(tidal_const_count, 0.0f), phase_read(tidal_const_count, 0.0f);
  array1<std::string> name_read(tidal_const_count);
  std::vector<int> order;
  bool ended = false;
  for (int lines = 0; lines <= list_line_limit && !ended; ++lines) {
    if (!cards.next_line()) {
      diag_error(d, "The card file ends inside a tidal constituent list", list_place,
                 "  End the list with TIDAL_CONSTITUENTS_END");
    }
    const std::string word = list_word(cards);
    const std::string name = word.size() >= 19 ? word.substr(18, 6) : "";
    const bool is_end = tidal_const_number(name) != 1 && word.size() >= 22 && word.compare(18, 4, "_END") == 0;
    if (lines == list_line_limit) {
      line_past_list_limit(d, cards, list_place, is_end);
      ended = true;
      continue;
    }
    if (word.empty() || card_comment(word)) continue;
    if (is_end) {
      cards.unread();
      ended = true;
      continue;
    }
    const int k = tidal_const_number(name);
    if (k == 0) {
      if (word.compare(0, constituent_word_stem.size(), constituent_word_stem) == 0) {
        bnd_unknown_constituent(d, cards, word.substr(constituent_word_stem.size()));
      }
      std::vector<std::string> storage;
      card_unknown_keyword(d, cards, word, "TIDAL_CONSTITUENTS_BEGIN", constituent_list_words(storage));
    }
    free_input in(cards.line());
    in.start_read();
    std::string w;
    real a = 0.0f, p = 0.0f;
    int status = in.item(w);
    if (status == read_ok) status = in.item(a);
    if (status == read_ok && !in.slash_ended()) status = in.item(p);
    if (status == read_ok && in.slash_ended()) status = read_end;
    if (status != read_ok) card_value_error(d, cards.line(), status);
    // Amplitude (m) and phase (deg) share no unit: a unit word stops.
    card_unit_word(d, cards.line(), in, "");
    order.push_back(k);
    amp_read(k) = a;
    phase_read(k) = p;
    name_read(k) = name;
  }
  tidal_bnd_record& r = list_record(b);
  const int n = static_cast<int>(order.size());
  r.ncons = n;
  r.amp = r.speed = r.phase = r.nodal_factor = r.eq_arg = array1<real>(n, 0.0f);
  r.con_name = array1<std::string>(n);
  for (int i = 1; i <= n; ++i) {
    const int k = order[static_cast<std::size_t>(i - 1)];
    r.amp(i) = amp_read(k);
    r.speed(i) = static_cast<real>(table.speeds(k) * deg_to_rad_d);
    r.phase(i) = static_cast<real>(phase_read(k) * deg_to_rad_d);
    r.nodal_factor(i) = table.factors(k);
    r.eq_arg(i) = static_cast<real>(table.arguments(k) * deg_to_rad_d);
    r.con_name(i) = name_read(k);
  }
  diag_message(d, "Tidal Constituents read");
  list_done(b);
}

// HARMONIC_BEGIN and its synonyms: lines of a word and three values, up to
// the list's end word within 37 lines. A word beginning with "HARM" is
// followed by amplitude, phase and a speed value whose 180-fold is the
// speed in degrees per hour; any other by speed (degrees per hour),
// amplitude and phase.
void harmonic_list(model_run& run, card_stream& cards) {
  bnd_lists& b = run.bnd;
  diag_state& d = run.diag;
  const std::string list_place = "  The list begins on line " + std::to_string(cards.line_number()) + " of " +
                                 cards.name();
  b.Tide_read = true;
  std::vector<real> speeds, amps, phases;
  for (int lines = 0; lines <= list_line_limit; ++lines) {
    if (!cards.next_line()) break;
    const std::string word = list_word(cards);
    const bool is_end = key_is(word, {"HARMONIC_END", "HARMONICS_END", "HARMONIC_COMPONENTS_END"});
    if (lines == list_line_limit) {
      line_past_list_limit(d, cards, list_place, is_end);
      break;
    }
    if (word.empty() || card_comment(word)) continue;
    if (is_end) {
      cards.unread();
      break;
    }
    free_input in(cards.line());
    in.start_read();
    std::string w;
    double v[3] = {0.0, 0.0, 0.0};
    int status = in.item(w);
    for (double& x : v) {
      if (status == read_ok && !in.slash_ended()) status = in.item(x);
    }
    if (status == read_ok && in.slash_ended()) status = read_end;
    if (status != read_ok) card_value_error(d, cards.line(), status);
    card_unit_word(d, cards.line(), in, "");
    if (word.compare(0, 4, "HARM") == 0) {
      amps.push_back(static_cast<real>(v[0]));
      phases.push_back(static_cast<real>(v[1]));
      speeds.push_back(static_cast<real>(180.0 * v[2]));
    } else {
      speeds.push_back(static_cast<real>(v[0]));
      amps.push_back(static_cast<real>(v[1]));
      phases.push_back(static_cast<real>(v[2]));
    }
  }
  tidal_bnd_record& r = list_record(b);
  const int n = static_cast<int>(speeds.size());
  r.ncons = n;
  r.nodal_on = false;
  r.amp = r.speed = r.phase = array1<real>(n, 0.0f);
  r.nodal_factor = r.eq_arg = array1<real>();
  r.con_name = array1<std::string>();
  for (int i = 1; i <= n; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    r.amp(i) = amps[j];
    r.speed(i) = static_cast<real>(speeds[j] * deg_to_rad_d);
    r.phase(i) = static_cast<real>(phases[j] * deg_to_rad_d);
  }
  diag_message(d, "Harmonic components read");
  list_done(b);
}

}  // namespace

bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword) {
  bnd_lists& b = run.bnd;
  diag_state& d = run.diag;
  const std::string& k = keyword;
  if (k == "BOUNDARY_VELOCITY_DAMPING" || k == "VELOCITY_DAMPING") {
    real v = 0.0f;
    card_real(d, cards, v);
    b.bnd_vel_damping = std::max(0.0f, std::min(100.0f, v));
  } else if (k == "BOUNDARY_BEGIN") {
    bnd_block_cards(run, cards);
  } else if (k == "QDRIVER_CELLSTRING") {
    bnd_add_flux(b);
    data_from_string(string_card(run, cards, b.flux_bnd(b.nflux)));
  } else if (k == "TIDAL_CELLSTRING") {
    tidal_string_card(run, cards, true);
  } else if (k == "TIDAL_CONSTITUENTS_BEGIN") {
    constituent_list(run, cards);
  } else if (k == "TIDAL_CONSTITUENTS_END") {
    // The end of a list that ended on its line limit: nothing to do.
  } else if (k == "HARMONIC_CELLSTRING") {
    tidal_string_card(run, cards, false);
  } else if (key_is(k, {"HARMONIC_BEGIN", "HARMONICS_BEGIN", "HARMONIC_COMPONENTS_BEGIN"})) {
    harmonic_list(run, cards);
  } else if (key_is(k, {"HARMONIC_END", "HARMONICS_END", "HARMONIC_COMPONENTS_END"})) {
    // The end line of a harmonic list, which the list leaves to the card
    // loop: it is the list's own, not a card of a block met outside it.
  } else if (k == "TIDAL_CORRECTIONS") {
    if (b.ntidal == 0) {
      diag_warning(d, "TIDAL_CORRECTIONS before any tidal boundary: the card is ignored",
                   "  Line " + std::to_string(cards.line_number()) + " of " + cards.name());
    } else {
      card_boolean(d, cards, b.tidal_bnd(b.ntidal).nodal_on);
    }
  } else if (k == "HDRIVER_CELLSTRING") {
    bnd_add_wse(b);
    data_from_string(string_card(run, cards, b.wse_bnd(b.nwse)));
  } else if (k == "MULTI_HDRIVER_CELLSTRING") {
    bnd_add_mwse(b);
    data_from_string(string_card(run, cards, b.mwse_bnd(b.nmwse)));
  } else if (k == "MULTI_VDRIVER_CELLSTRING" || k == "MULTI_HVDRIVER_CELLSTRING") {
    bnd_add_mwse_vel(b);
    mwse_vel_bnd_record& r = string_card(run, cards, b.mwse_vel_bnd(b.nmwse_vel));
    data_from_string(r);
    r.vel_data_file = r.bid_file;
    r.vel_data_path = r.bid_path;
  } else if (k == "CROSS-SHORE_CELLSTRING" || k == "CROSS_SHORE_CELLSTRING") {
    bnd_add_xshore(b);
    string_card(run, cards, b.xshore_bnd(b.nxshore));
  } else {
    return false;
  }
  return true;
}

}  // namespace xur
