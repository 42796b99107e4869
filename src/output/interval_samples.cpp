#include "output/interval_samples.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/fortran_format.h"
#include "run/run_clock.h"

namespace xur {

namespace {

// A step time that rounding puts a thousandth of a step off a time still
// reaches it.
double allowance(double dt) { return 1.0e-3 * dt; }

// The time of the first step of length dt at or past t.
double first_step_at_or_past(double t, double dt) { return std::ceil((t - allowance(dt)) / dt) * dt; }

std::string seconds(double t) {
  const double whole = std::round(t);
  if (std::fabs(t - whole) < 5.0e-4) return std::to_string(static_cast<long long>(whole));
  std::string text = ff::F(t, 20, 3);
  text.erase(0, text.find_first_not_of(' '));
  return text.substr(0, text.find_last_not_of('0') + 1);
}

}  // namespace

bool interval_sample_due(const run_clock& c, double interval, double from) {
  if (!(interval > 0.0)) return false;
  const double t = c.time_dp, dt = static_cast<double>(c.dt), tol = allowance(dt);
  // The last multiple at or before t; the step reaches it when it lies past
  // the time the step started from.
  const double m = std::floor((t + tol) / interval) * interval;
  return m > t - dt + tol && m >= from - tol;
}

bool interval_end_reached(const run_clock& c, double end) {
  return c.time_dp >= end - allowance(static_cast<double>(c.dt));
}

message_lines interval_sampling_note(const run_clock& c, const std::string& what, double interval, double from,
                                     double end) {
  const double dt = c.dt_base;
  if (!(interval > 0.0) || !(dt > 0.0)) return {};
  const double steps = interval / dt;
  if (std::fabs(steps - std::round(steps)) * dt <= allowance(dt)) return {};

  // The first sampling steps: each multiple of the interval not before the
  // start, moved on to the first step at or past it (two multiples within
  // one step sample once).
  constexpr int shown = 4;
  const double tol = allowance(dt);
  const double close = end >= 0.0 ? first_step_at_or_past(end, dt) : -1.0;
  std::vector<double> times;
  double k = std::max(0.0, std::ceil((from - tol) / interval));
  bool more = true;
  for (int tries = 0; tries < 16 * shown && static_cast<int>(times.size()) < shown; ++tries, k += 1.0) {
    const double step = first_step_at_or_past(k * interval, dt);
    if (close >= 0.0 && step > close + tol) {
      more = false;
      break;
    }
    if (times.empty() || step > times.back() + tol) times.push_back(step);
  }
  std::string list;
  for (double t : times) list += (list.empty() ? "" : ", ") + seconds(t);
  if (more) list += ", ...";
  list = times.empty() ? "none before the window closes" : list + " s";
  message_lines lines = {what + ": the interval of " + seconds(interval) + " s is not a multiple of the time step of " +
                             seconds(dt) + " s",
                         "  It samples at the first step at or past each multiple of the interval: " + list};
  if (close >= 0.0) lines.push_back("  Its window closes at the step at " + seconds(close) + " s");
  return lines;
}

}  // namespace xur
