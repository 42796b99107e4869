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

// A list as the walk of a card block reads it: its own lines, comments
// and blank lines included, number at most 37, and the line after them may
// only be its end line. A list cut there stops in the list's own words.
card_block list_block(diag_state& d, card_stream& cards, std::string begin, std::vector<std::string> ends) {
  card_block block;
  block.begin = std::move(begin);
  block.ends = std::move(ends);
  block.limit = list_line_limit;
  block.keyword_width = list_word_length;
  block.past_limit = [&d, &cards](int begin_line) {
    diag_error(d, "List without its end line in its " + std::to_string(list_line_limit) + " lines",
               "  The list begins on line " + std::to_string(begin_line) + " of " + cards.name(),
               card_line_place(cards) + " is past the limit", "  Its lines count, comments included");
  };
  return block;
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
  b.Tide_read = true;
  tidal_const_year table;
  tidal_const_table(run.clock.start_year, table);
  array1<real> amp_read(tidal_const_count, 0.0f), phase_read(tidal_const_count, 0.0f);
  array1<std::string> name_read(tidal_const_count);
  std::vector<int> order;
  // The name stands in the word's characters 19 to 24.
  const auto name_of = [](const std::string& word) { return word.size() >= 19 ? word.substr(18, 6) : std::string(); };
  card_block block = list_block(d, cards, "TIDAL_CONSTITUENTS_BEGIN", {"TIDAL_CONSTITUENTS_END"});
  block.is_end = [&](const std::string& word) {
    return tidal_const_number(name_of(word)) != 1 && word.size() >= 22 && word.compare(18, 4, "_END") == 0;
  };
  walk_card_block(d, cards, block, [&](const std::string& word) {
    const std::string name = name_of(word);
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
    card_unit_word(d, cards, in, "");
    order.push_back(k);
    amp_read(k) = a;
    phase_read(k) = p;
    name_read(k) = name;
    return block_line::taken;
  });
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
// amplitude and phase. The end of the card file inside the list stops the
// run.
void harmonic_list(model_run& run, card_stream& cards) {
  bnd_lists& b = run.bnd;
  diag_state& d = run.diag;
  b.Tide_read = true;
  std::vector<real> speeds, amps, phases;
  const card_block block =
      list_block(d, cards, cards.keyword(), {"HARMONIC_END", "HARMONICS_END", "HARMONIC_COMPONENTS_END"});
  walk_card_block(d, cards, block, [&](const std::string& word) {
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
    card_unit_word(d, cards, in, "");
    if (word.compare(0, 4, "HARM") == 0) {
      amps.push_back(static_cast<real>(v[0]));
      phases.push_back(static_cast<real>(v[1]));
      speeds.push_back(static_cast<real>(180.0 * v[2]));
    } else {
      speeds.push_back(static_cast<real>(v[0]));
      amps.push_back(static_cast<real>(v[1]));
      phases.push_back(static_cast<real>(v[2]));
    }
    return block_line::taken;
  });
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
    b.bnd_vel_damping = card_clamped(d, cards, v, 0.0f, 100.0f);
  } else if (k == "BOUNDARY_BEGIN") {
    bnd_block_cards(run, cards);
  } else if (k == "QDRIVER_CELLSTRING") {
    bnd_add_flux(b);
    data_from_string(string_card(run, cards, b.flux_bnd(b.nflux)));
  } else if (k == "TIDAL_CELLSTRING") {
    tidal_string_card(run, cards, true);
  } else if (k == "TIDAL_CONSTITUENTS_BEGIN") {
    constituent_list(run, cards);
  } else if (k == "HARMONIC_CELLSTRING") {
    tidal_string_card(run, cards, false);
  } else if (key_is(k, {"HARMONIC_BEGIN", "HARMONICS_BEGIN", "HARMONIC_COMPONENTS_BEGIN"})) {
    harmonic_list(run, cards);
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
