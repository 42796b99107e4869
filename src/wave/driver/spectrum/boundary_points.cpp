// Several spectra along the seaward boundary. A nesting record may give a
// spectrum at each of several points of the seaward side (the output points
// of a parent grid). The model propagates their mean spectrum; each row of
// the seaward side receives an energy factor and a direction shift taken
// from the points by inverse squared distance, with the two ends of the
// side as extra entries that repeat their nearest point.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "frame/free_format.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/spectrum/spectrum_record.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr int stamp_columns = 150;
constexpr double near_enough = 25.0;  // m^2: a row within 5 m of an entry takes its values

struct point_sums {
  double e = 0.0, c = 0.0, n = 0.0;
};

// Energy, and energy-weighted direction cosine and sine, of bins
// dir_first .. dir_last over all frequencies of `s(i, k)`.
template <class Density>
point_sums sums_of(const wave_pass& p, int nf, Density s) {
  point_sums r;
  for (int k = p.dir_first; k <= p.dir_last; ++k) {
    for (int i = 1; i <= nf; ++i) {
      const double v = s(i, k);
      r.e += v;
      r.c += p.dir_cos(k) * v;
      r.n += p.dir_sin(k) * v;
    }
  }
  return r;
}

// Room for `count` points and the two end entries; what is stored stays.
void make_room(model_run& run, int count) {
  wave_spectrum& sp = run.wave.spectrum;
  wave_pass& p = run.wave.pass;
  const std::size_t n = static_cast<std::size_t>(count) + 2;
  for (array1<real>* a : {&sp.rec_x, &sp.rec_y, &sp.rec_hs, &p.pt_energy, &p.pt_dir_offset}) {
    if (a->vec().size() < n) a->vec().resize(n, 0.0f);
  }
}

// The values of entry n + 1 or n + 2: point 1's, or those of a later point
// strictly nearer to (x, y) than point 1 (the last such point).
void end_entry(wave_spectrum& sp, wave_pass& p, int n, int entry, double x, double y) {
  auto d2 = [&](int s) {
    const double dx = sp.rec_x(s) - x, dy = sp.rec_y(s) - y;
    return dx * dx + dy * dy;
  };
  p.pt_energy(entry) = p.pt_energy(1);
  p.pt_dir_offset(entry) = p.pt_dir_offset(1);
  sp.rec_x(entry) = static_cast<real>(x);
  sp.rec_y(entry) = static_cast<real>(y);
  const double first = d2(1);
  for (int s = 2; s <= n; ++s) {
    if (d2(s) < first) {
      p.pt_energy(entry) = p.pt_energy(s);
      p.pt_dir_offset(entry) = p.pt_dir_offset(s);
    }
  }
}

// Row factors and shifts from the n + 2 entries.
void row_values(model_run& run, int n) {
  wave_model& w = run.wave;
  wave_spectrum& sp = w.spectrum;
  wave_pass& p = w.pass;
  const wave_grid& g = w.grid;
  const double a = static_cast<double>(g.azimuth) * static_cast<double>(w.consts.deg_to_rad);
  const double sa = std::sin(a), ca = std::cos(a);
  const int nj = g.nj;
  const double length = g.length_y;
  end_entry(sp, p, n, n + 1, g.x0, g.y0);
  end_entry(sp, p, n, n + 2, g.x0 - length * sa, g.y0 + length * ca);

  const bool opposite = p.view_pass == 2;
  double along = 0.0;  // m, from the row's end of the side that starts the count
  for (int j = 1; j <= nj; ++j) {
    // The row's boundary point: the lower end of row j on the seaward side;
    // in the second view, on the opposite side, rows counted from the top,
    // placed by the grid's own mapping.
    double px = 0.0, py = 0.0;
    if (!opposite) {
      px = g.x0 - along * sa;
      py = g.y0 + along * ca;
      along += g.width_y(j);
    } else {
      const double u = g.length_x, v = length - along;
      px = g.x0 + u * ca - v * sa;
      py = g.y0 + u * sa + v * ca;
      along += g.width_y(nj + 1 - j);
    }
    int hit = 0;
    double we = 0.0, ws = 0.0, wsum = 0.0;
    for (int e = 1; e <= n + 2; ++e) {
      const double dx = sp.rec_x(e) - px, dy = sp.rec_y(e) - py;
      const double d2 = dx * dx + dy * dy;
      if (d2 < near_enough) {
        hit = e;
      } else {
        we += p.pt_energy(e) / d2;
        ws += p.pt_dir_offset(e) / d2;
        wsum += 1.0 / d2;
      }
    }
    if (hit > 0) {
      p.row_energy(j) = p.pt_energy(hit);
      p.row_dir_shift(j) = p.pt_dir_offset(hit);
    } else {
      p.row_energy(j) = static_cast<real>(we / wsum);
      p.row_dir_shift(j) = static_cast<real>(ws / wsum);
    }
  }
}

}  // namespace

bool read_boundary_points(model_run& run) {
  wave_model& w = run.wave;
  wave_spectrum& sp = w.spectrum;
  wave_pass& p = w.pass;
  const int n = std::max(p.points, 1);
  const int nf = p.nf, nd = sp.nd;
  make_room(run, n);
  std::vector<point_sums> sums(static_cast<std::size_t>(n) + 1);
  sums[1] = sums_of(p, nf, [&](int i, int k) { return p.spec_density(i, k); });

  line_reader& f = p.view_pass == 2 ? w.units.spectrum2 : w.units.spectrum;
  std::array<real, wave_max_bins> merged{};
  for (int s = 2; s <= n; ++s) {
    std::string text;
    if (!f.next_line(text)) return false;
    if (text.size() > stamp_columns) text.resize(stamp_columns);
    sp.rec_hs(s) = 0.0f;
    double stamp = 0.0;
    real speed = sp.rec_wind_speed, dir = 0.0f, freq = sp.rec_freq, level = sp.rec_wl;
    free_input in{std::string_view(text)};
    const int status = in.read(stamp, speed, dir, freq, level, sp.rec_x(s), sp.rec_y(s), sp.rec_hs(s));
    if (status == read_ok && std::fabs(stamp) < 2.0e14) split_stamp(run, stamp, false);
    sp.rec_wind_speed = std::max(sp.rec_wind_speed, speed);
    sp.rec_freq = p.view_pass == 2 ? freq : std::min(sp.rec_freq, freq);
    sp.rec_wl = std::max(sp.rec_wl, level);
    if (p.plane_mode == plane_no_wind) sp.rec_wind_speed = 0.0f;

    real* v = p.densities.data();
    const int read = f.read_values(v, nf * nd);
    if (read != read_ok) {
      if (read == read_end) {
        report_end_inside_record(run);
        return false;
      }
      wave_stop(run, {"!ERROR - Spectrum file " + wave_quoted(f.path()) + ", line " +
                      std::to_string(f.last_line_number()) + ": unreadable density"});
    }
    auto raw = [&](int i, int k) { return v[(i - 1) * nd + (k - 1)]; };
    if (p.merge_flag == 2) {
      // The work spectrum merged into the groups of fast mode, frequency by
      // frequency, in place.
      const int bins = p.dir_last, group = nd / std::max(bins, 1);
      const real scale = static_cast<real>(bins + 1) / static_cast<real>(nd + 1);
      for (int i = 1; i <= nf; ++i) {
        for (int g = 1; g <= bins; ++g) {
          real t = 0.0f;
          for (int k = (g - 1) * group + 1; k <= g * group; ++k) t += raw(i, k);
          merged[static_cast<std::size_t>(g - 1)] = t * scale;
        }
        for (int g = 1; g <= bins; ++g) v[(i - 1) * nd + (g - 1)] = merged[static_cast<std::size_t>(g - 1)];
      }
    }
    sums[static_cast<std::size_t>(s)] = sums_of(p, nf, raw);
    for (int k = p.dir_first; k <= p.dir_last; ++k) {
      for (int i = 1; i <= nf; ++i) p.spec_density(i, k) += raw(i, k);
    }
  }

  // The mean spectrum and each point's share of energy and turn.
  for (int k = p.dir_first; k <= p.dir_last; ++k) {
    for (int i = 1; i <= nf; ++i) p.spec_density(i, k) /= static_cast<real>(n);
  }
  double e = 0.0, c = 0.0, s_ = 0.0, h2 = 0.0;
  for (int s = 1; s <= n; ++s) {
    e += sums[static_cast<std::size_t>(s)].e;
    c += sums[static_cast<std::size_t>(s)].c;
    s_ += sums[static_cast<std::size_t>(s)].n;
    h2 += static_cast<double>(sp.rec_hs(s)) * sp.rec_hs(s);
  }
  const double mean_dir = std::atan2(s_, c);
  const double mean_energy = e / n;
  for (int s = 1; s <= n; ++s) {
    const point_sums& q = sums[static_cast<std::size_t>(s)];
    p.pt_dir_offset(s) = p.dir_width > 0.0f ? static_cast<real>((std::atan2(q.n, q.c) - mean_dir) / p.dir_width)
                                            : 0.0f;
    p.pt_energy(s) = mean_energy > 0.0 ? static_cast<real>(q.e / mean_energy) : 1.0f;
  }
  p.hs_target = static_cast<real>(std::sqrt(h2 / n));
  row_values(run, n);
  return true;
}

}  // namespace xur
