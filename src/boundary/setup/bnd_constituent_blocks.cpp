// The tidal and harmonic constituent sub-blocks of a boundary block.

#include <string>
#include <vector>

#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_block.h"
#include "boundary/setup/bnd_sub_block.h"
#include "frame/card_values.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/units.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The keyword and three values of a constituent line; the first value is
// read as T (a name, whole, or a speed). A missing or unreadable value stops
// the run naming the card.
template <class T>
void read_constituent_line(diag_state& d, const card_stream& card, T& first, real& a, real& b) {
  free_input in(card.line());
  in.start_read();
  std::string key;
  int status = in.item(key);
  if (status == read_ok) {
    if constexpr (std::is_same_v<T, std::string>) {
      status = in.item(first);
    } else {
      status = in.item(first);
    }
  }
  if (status == read_ok && !in.slash_ended()) status = in.item(a);
  if (status == read_ok && !in.slash_ended()) status = in.item(b);
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) card_value_error(d, card.line(), status);
  // The values are in the block's unit cards' units: a unit word stops.
  card_unit_word(d, card, in, "");
}

// A units card of the block: one unit word of the kind of `base`, read
// whole; an unknown word or one of another kind stops naming the card.
void units_card(diag_state& d, const card_stream& card, std::string_view base, std::string& units) {
  std::string word;
  card_word(d, card, word);
  unit_factor(d, word, base, "  Card: " + card.line());
  units = word;
}

void read_incident_angle(model_run& run, const card_stream& card, bnd_block& blk) {
  real dir = 0.0f;
  card_real(run.diag, card, dir);
  blk.incident_dir = static_cast<real>(grid_direction(run.grid.grid_angle, dir) * deg_to_rad_d);
}

}  // namespace

void bnd_read_tidal_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  tidal_const_year table;
  tidal_const_table(run.clock.start_year, table);
  std::string amp_units = "m", phase_units = "deg";
  blk.bnd_type = bnd_tidal;
  // What each table constituent was given, and the table numbers in the
  // order of the lines; a constituent named twice keeps its last values.
  array1<real> amp_read(tidal_const_count, 0.0f), phase_read(tidal_const_count, 0.0f);
  array1<std::string> name_read(tidal_const_count);
  std::vector<int> order;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN", {"TIDAL_CONSTITUENTS_END", "TIDAL_END"},
                 [&](const std::string& key) {
    if (key == "AMPLITUDE_UNITS") {
      units_card(d, cards, "m", amp_units);
    } else if (key == "PHASE_UNITS") {
      units_card(d, cards, "rad", phase_units);
    } else if (key_is(key, {"INCIDENT_ANGLE", "INCIDENT_DIRECTION"})) {
      read_incident_angle(run, cards, blk);
    } else if (key == "CONSTITUENT") {
      std::string name;
      real a = 0.0f, p = 0.0f;
      read_constituent_line(d, cards, name, a, p);
      blk.bnd_type = bnd_tidal;
      const int k = tidal_const_number(name);
      if (k == 0) bnd_unknown_constituent(d, cards, name);
      order.push_back(k);
      amp_read(k) = a;
      phase_read(k) = p;
      name_read(k) = name;
    } else {
      return false;
    }
    return true;
  });
  const real fa = unit_factor(d, amp_units, "m").factor;
  const real fp = unit_factor(d, phase_units, "rad").factor;
  const int n = static_cast<int>(order.size());
  blk.ncons = n;
  blk.con_name = array1<std::string>(n);
  blk.amp = array1<real>(n, 0.0f);
  blk.phase = array1<real>(n, 0.0f);
  blk.speed = array1<real>(n, 0.0f);
  blk.nodal_factor = array1<real>(n, 0.0f);
  blk.eq_arg = array1<real>(n, 0.0f);
  for (int i = 1; i <= n; ++i) {
    const int k = order[static_cast<std::size_t>(i - 1)];
    blk.amp(i) = fa * amp_read(k);
    blk.phase(i) = fp * phase_read(k);
    blk.speed(i) = static_cast<real>(table.speeds(k) * deg_to_rad_d);
    blk.nodal_factor(i) = table.factors(k);
    blk.eq_arg(i) = static_cast<real>(table.arguments(k) * deg_to_rad_d);
    blk.con_name(i) = name_read(k);
  }
  blk.nodal_on = true;
  blk.wse_key = bnd_wse_source::constituents;
}

void bnd_read_harmonic_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  std::string amp_units = "m", phase_units = "deg", speed_units = "deg";
  blk.bnd_type = bnd_tidal;
  std::vector<real> speeds, amps, phases;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN", {"HARMONIC_CONSTITUENTS_END", "HARMONIC_END"},
                 [&](const std::string& key) {
    if (key == "AMPLITUDE_UNITS") {
      units_card(d, cards, "m", amp_units);
    } else if (key == "PHASE_UNITS") {
      units_card(d, cards, "rad", phase_units);
    } else if (key == "SPEED_UNITS") {
      units_card(d, cards, "rad", speed_units);
    } else if (key_is(key, {"INCIDENT_ANGLE", "INCIDENT_DIRECTION"})) {
      read_incident_angle(run, cards, blk);
    } else if (key_is(key, {"HARMONIC", "CONSTITUENT"})) {
      real s = 0.0f, a = 0.0f, p = 0.0f;
      read_constituent_line(d, cards, s, a, p);
      speeds.push_back(s);
      amps.push_back(a);
      phases.push_back(p);
      blk.bnd_type = bnd_tidal;
    } else {
      return false;
    }
    return true;
  });
  const real fa = unit_factor(d, amp_units, "m").factor;
  const real fp = unit_factor(d, phase_units, "rad").factor;
  const real fs = unit_factor(d, speed_units, "rad").factor;
  const int n = static_cast<int>(speeds.size());
  blk.ncons = n;
  blk.amp = array1<real>(n, 0.0f);
  blk.phase = array1<real>(n, 0.0f);
  blk.speed = array1<real>(n, 0.0f);
  blk.con_name = array1<std::string>();
  blk.nodal_factor = array1<real>();
  blk.eq_arg = array1<real>();
  for (int i = 1; i <= n; ++i) {
    const auto j = static_cast<std::size_t>(i - 1);
    blk.amp(i) = fa * amps[j];
    blk.phase(i) = fp * phases[j];
    blk.speed(i) = fs * speeds[j];
  }
  blk.nodal_on = false;
  blk.wse_key = bnd_wse_source::constituents;
}

}  // namespace xur
