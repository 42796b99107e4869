#pragma once
// The flow model's clock: model time, time step, ramp and the order of the
// time scheme. Every time step in force is dt_base divided by a power of two
// (dt_halvings); the model time is accumulated in double precision and the
// single-precision copies are recomputed from it every step.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frame/real.h"

namespace xur {

// Time schemes (run_clock::solution_scheme).
enum solution_scheme_code : int {
  scheme_implicit = 0,
  scheme_explicit = 1,
  scheme_semi_implicit = 2,
};

struct run_clock {
  int ntime = 0;             // number of the current step; 0 before the first
  int report_interval = 20;  // steps between clock reports
  real dt = 0.0f;            // s, the step in force
  real dt_prev = 0.0f;       // s, the step of the stored previous time level
  double dt_base = 0.0;      // s, the step of the card
  real time = 0.0f;          // s, single-precision copy of time_dp
  double dt_dp = 0.0;        // s, the step in force in double precision
  double time_dp = 0.0;      // s, model time since the start of the simulation
  real time_hours = 0.0f;    // h, time / 3600
  real duration_hours = 0.0f;  // h, as the card gives it
  real duration = 0.0f;      // s, the loop runs while time is short of it (run_time_left)
  std::string duration_place;  // "  Line n of <card file>" of the duration card, for its stops
  real ramp_factor = 0.0f;   // 0 to 1
  real ramp_duration = 0.0f; // h, at least one step
  int ramp_steps = 0;        // the ramp in time steps
  int spinup_iterations = 0; // read and kept
  int solution_scheme = scheme_implicit;  // a solution_scheme_code
  int time_order = 1;        // 2 when the three-level scheme applies to the step
  bool variable_dt_on = true;  // the step halves after a step that did not converge
  int steps_since_dt_change = 0;
  int dt_halvings = 0;             // dt = dt_base / 2^dt_halvings
  real implicit_weight = -1.0f;    // above 0.0001 the three-level scheme is on
  real time_start = 0.0f;          // s, model time at which this run starts
  int iteration = 0;               // outer iteration of the hydrodynamic step in progress

  // Start of the simulation (UTC); all 0 until a start-date card is read.
  int start_year = 0, start_month = 0, start_day = 0;
  int start_hour = 0, start_minute = 0, start_second = 0;
  int start_day_of_year = 0;      // from 0 on 1 January (STARTING_JDATE: as written, from 1)
  real start_day_number = 0.0f;   // days since 1899-12-30 00:00, with the fraction of the day
  real start_hours = 0.0f;        // h, 24 x start_day_number
  real start_year_hours = 0.0f;   // h, 24 x the day number of 1 January of start_year
  real start_hours_in_year = 0.0f;  // h, start_hours - start_year_hours
};

// Whether the time loop takes another step. The duration is kept in single
// precision (3600 x the card's hours), so a run of N whole steps may come
// out a few roundings above N steps (30 s is 30.000002 s); a remainder
// within that rounding, at most half a step, is no step. Any other
// remainder still takes a whole step, so the run ends at or past its
// duration.
inline bool run_time_left(const run_clock& c) {
  const double duration = c.duration;
  const double rounding = 4.0 * std::numeric_limits<real>::epsilon() * std::fabs(duration);
  return duration - c.time_dp > std::min(0.5 * c.dt_dp, rounding);
}

// Halves the step in force: one more halving of the card's step, dt_dp =
// dt_base / 2^dt_halvings and dt its single-precision copy. A caller keeps
// its own floor: when the halved step would be shorter than
// dt_base / 2^max_halvings the clock stays as it is and the result is false.
// (Every step in force is dt_base over a power of two, so dt_base / dt_dp is
// that power exactly.)
inline bool halve_time_step(run_clock& c, int max_halvings) {
  if (c.dt_base / c.dt_dp > std::ldexp(1.0, max_halvings - 1)) return false;
  ++c.dt_halvings;
  c.dt_dp = c.dt_base / std::ldexp(1.0, c.dt_halvings);
  c.dt = static_cast<real>(c.dt_dp);
  return true;
}

// Doubles a halved step back (one halving fewer), but only onto a time
// that lies on the grid of the doubled step: time_dp + the doubled step a
// multiple of it, within 0.01 s or 1 %. The result says whether it doubled.
inline bool double_time_step(run_clock& c) {
  if (c.dt_halvings < 1) return false;
  const double candidate = c.dt_base / std::ldexp(1.0, c.dt_halvings - 1);
  const double r = std::fmod(c.time_dp + candidate, candidate);
  if (!(r < 0.01 || r / candidate < 0.01)) return false;
  c.dt_dp = candidate;
  c.dt = static_cast<real>(candidate);
  --c.dt_halvings;
  return true;
}

// The three-level (second-order) time scheme keeps a second previous level.
inline bool three_level(const run_clock& c) { return c.implicit_weight > 0.0001f; }

}  // namespace xur
