// The inflow salinity of the salinity boundaries over the run's times,
// shown and checked once at set-up. Water entering through boundary cell k
// at time t carries
//   S_in(k, t) = S_start(k) + s(t),
// the cell's start salinity plus the boundary's series (an offset), where
// s is linear between the series' points, extrapolated from its first two
// points before the first time and held at its last value after the last.
// Over the run's times [t0, t1] the series is piecewise linear, so its
// extremes lie at t0, t1 or a series time between them, and the extremes
// of S_in are those of S_start plus those of s.
//
// Salinity below 0 ppt does not exist, and none above 350 ppt (halite
// saturation, some 360 g/kg of brine): such an inflow stops the run. Above
// 42 ppt water is hypersaline, which happens (lagoons, brines) but is more
// often a series that repeats the sea's salinity instead of its change: a
// warning, once per boundary. Before the checks every boundary's figures
// are written as the block "Salinity Boundaries", so that a modeller sees
// the inflow the series give whether they pass or not.

#include <algorithm>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "salinity/sal_bnd.h"

namespace xur {

namespace {

constexpr real fresh_limit = 0.0f;        // ppt
constexpr real hypersaline_limit = 42.0f; // ppt
constexpr real saturation_limit = 350.0f; // ppt

// The series at time t (h), as the update evaluates it.
real series_at(const sal_bnd_record& r, real t) {
  const int n = r.ntimes;
  if (n <= 0) return r.sal_value;
  if (n == 1) return r.values(1);
  if (t + 1e-20f >= r.times(n)) return r.values(n);
  int k = 1;
  while (k + 1 < n && t + 1e-20f >= r.times(k + 1)) ++k;
  const real w = (t - r.times(k)) / (r.times(k + 1) - r.times(k));
  return (1.0f - w) * r.values(k) + w * r.values(k + 1);
}

// A figure with d decimals, without the blanks of its field.
std::string figure(real v, int d) {
  std::string text = ff::F(v, 20, d);
  return text.erase(0, text.find_first_not_of(' '));
}
std::string ppt(real v) { return figure(v, 3) + " ppt"; }
std::string hours(real t) { return figure(t, 2) + " h"; }

// The lines that name a boundary's inflow at a time.
message_lines inflow_lines(const sal_bnd_record& r, real start, real series, real t) {
  return {"  Its " + r.boundary, "  At " + hours(t) + ": start salinity " + ppt(start) + " plus series " + ppt(series),
          "  The series (" + r.source + ")", "  is the change from each boundary cell's start salinity"};
}

// The times at which a boundary's series is lowest and highest over the
// run (the earliest of each).
struct extreme_times {
  real low = 0.0f, high = 0.0f;
};

// Forms the series', start and inflow ranges of record r over [t0, t1].
extreme_times form_figures(sal_bnd_record& r, real t0, real t1) {
  // The series' extremes over [t0, t1] and when.
  std::vector<real> times = {t0, std::max(t0, t1)};
  for (int k = 1; k <= r.ntimes; ++k) {
    if (r.times(k) > t0 && r.times(k) < t1) times.push_back(r.times(k));
  }
  // The earliest time of an extreme is named.
  std::sort(times.begin(), times.end());
  extreme_times at{t0, t0};
  r.series_min = r.series_max = series_at(r, t0);
  for (real t : times) {
    const real v = series_at(r, t);
    if (v < r.series_min) {
      r.series_min = v;
      at.low = t;
    }
    if (v > r.series_max) {
      r.series_max = v;
      at.high = t;
    }
  }
  r.start_min = r.start_max = r.sal_start(1);
  for (int k = 2; k <= r.nbcell; ++k) {
    r.start_min = std::min(r.start_min, r.sal_start(k));
    r.start_max = std::max(r.start_max, r.sal_start(k));
  }
  r.inflow_min = r.start_min + r.series_min;
  r.inflow_max = r.start_max + r.series_max;
  return at;
}

// A range in ppt, one figure when it is a single value.
std::string ppt_range(real low, real high) {
  return low == high ? ppt(low) : figure(low, 3) + " to " + ppt(high);
}

// The block of the salinity boundaries, a part of the set-up that a
// modeller reads with the summaries: it is written here and not with the
// salinity summary because the start salinity is final only once a start
// from a file has been read, after the summaries. The inflow line shows
// what the series means, so that a series that repeats the sea's salinity
// (35 on 35 ppt: 70 ppt) or a river at 0 in salt water (35 ppt) shows.
void print_boundaries(model_run& run) {
  const auto label = [](const std::string& text) { return text + std::string(32 - text.size(), ' '); };
  message_lines out = {"", label("Salinity Boundaries:") + std::to_string(run.sal_params.nsalbnd),
                       "  Note: Inflow is the start salinity of its cells plus the series"};
  for (const sal_bnd_record& r : run.sal_params.sal_bnd_table) {
    if (r.nbcell <= 0) continue;
    out.push_back(label("  Boundary:") + r.name);
    out.push_back(label("    Series Source:") + r.source);
    out.push_back(label("    Series:") + ppt_range(r.series_min, r.series_max));
    out.push_back(label("    Start Salinity:") + ppt_range(r.start_min, r.start_max));
    out.push_back(label("    Inflow Salinity:") + ppt_range(r.inflow_min, r.inflow_max));
  }
  diag_write_block(run.diag, out);
}

}  // namespace

void sal_bnd_check_inflow(model_run& run) {
  const real t0 = run.clock.time_hours;
  const real t1 = run.clock.duration / 3600.0f;
  array1<sal_bnd_record>& table = run.sal_params.sal_bnd_table;
  if (table.size() == 0) return;
  std::vector<extreme_times> when(static_cast<std::size_t>(table.size()));
  for (int n = 1; n <= table.size(); ++n) {
    if (table(n).nbcell > 0) when[static_cast<std::size_t>(n - 1)] = form_figures(table(n), t0, t1);
  }
  print_boundaries(run);

  for (int n = 1; n <= table.size(); ++n) {
    const sal_bnd_record& r = table(n);
    if (r.nbcell <= 0) continue;
    const real low_t = when[static_cast<std::size_t>(n - 1)].low;
    const real high_t = when[static_cast<std::size_t>(n - 1)].high;
    if (r.inflow_min < fresh_limit) {
      message_lines lines = {"Inflow salinity below 0 ppt: " + ppt(r.inflow_min)};
      const message_lines at = inflow_lines(r, r.start_min, r.series_min, low_t);
      lines.insert(lines.end(), at.begin(), at.end());
      diag_error_lines(run.diag, lines);
    }
    if (r.inflow_max > saturation_limit) {
      message_lines lines = {"Inflow salinity above 350 ppt: " + ppt(r.inflow_max)};
      const message_lines at = inflow_lines(r, r.start_max, r.series_max, high_t);
      lines.insert(lines.end(), at.begin(), at.end());
      diag_error_lines(run.diag, lines);
    }
    if (r.inflow_max > hypersaline_limit) {
      message_lines lines = {"Inflow salinity above 42 ppt: " + ppt(r.inflow_max)};
      const message_lines at = inflow_lines(r, r.start_max, r.series_max, high_t);
      lines.insert(lines.end(), at.begin(), at.end());
      diag_warning_lines(run.diag, lines);
    }

    // A series that does not cover the run is extended: before its first
    // time along the line of its first two points, after its last time at
    // its last value.
    if (r.ntimes >= 2 && (t0 < r.times(1) || t1 > r.times(r.ntimes))) {
      message_lines lines = {"Salinity series does not cover the run: " + hours(r.times(1)) + " to " +
                                 hours(r.times(r.ntimes)) + ", the run " + hours(t0) + " to " + hours(t1),
                             "  Its " + r.boundary, "  The series (" + r.source + ")"};
      if (t0 < r.times(1)) {
        lines.push_back("  Before " + hours(r.times(1)) + " it is extrapolated from its first two points: " +
                        ppt(series_at(r, t0)) + " at " + hours(t0));
      }
      if (t1 > r.times(r.ntimes)) {
        lines.push_back("  After " + hours(r.times(r.ntimes)) + " its last value is held: " +
                        ppt(r.values(r.ntimes)));
      }
      diag_warning_lines(run.diag, lines);
    }
  }
}

}  // namespace xur
