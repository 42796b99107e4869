#include "wave/driver/spectrum/spectrum_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

constexpr int fast_mode_bins = 35;   // fast mode works on spectra of exactly 35 bins
constexpr real calm_wind = 0.1f;     // m/s: slower winds raise no sea
constexpr real wind_sea_freq = 0.1f; // Hz: the lowest frequency of a wind sea

// dtheta = 180 / (n + 1) degrees, 180 / n with a second view.
real bin_width(const wave_model& w, int n) {
  const real degrees = w.options.iview > 0 ? 180.0f / static_cast<real>(n) : 180.0f / static_cast<real>(n + 1);
  return degrees * w.consts.deg_to_rad;
}

// df(i) = (f(i+1) - f(i-1)) / 2, the end bins as their neighbour. With two
// frequencies both take their distance, one frequency a width of 1 Hz.
void frequency_widths(wave_pass& p) {
  const int nf = p.nf;
  if (nf == 1) {
    p.freq_width(1) = 1.0f;
    return;
  }
  if (nf == 2) {
    p.freq_width(1) = p.freq_width(2) = p.freq(2) - p.freq(1);
    return;
  }
  for (int i = 2; i <= nf - 1; ++i) p.freq_width(i) = 0.5f * (p.freq(i + 1) - p.freq(i - 1));
  p.freq_width(1) = p.freq_width(2);
  p.freq_width(nf) = p.freq_width(nf - 1);
}

real height_over(const wave_pass& p, int first, int last) {
  double e = 0.0;
  for (int k = first; k <= last; ++k) {
    for (int i = 1; i <= p.nf; ++i) e += static_cast<double>(p.spec_density(i, k)) * p.freq_width(i);
  }
  return 4.0f * std::sqrt(static_cast<real>(p.dir_width * e));
}

double energy_over(const wave_pass& p, int first, int last) {
  double e = 0.0;
  for (int k = first; k <= last; ++k) {
    for (int i = 1; i <= p.nf; ++i) e += p.spec_density(i, k);
  }
  return e;
}

// Header frequencies below a wind sea's are dropped and the list starts at
// 0.1 Hz; the densities stay where they are (the wind sea replaces them).
void cut_to_wind_sea(wave_pass& p) {
  int i0 = 1;
  for (int i = 1; i <= p.nf; ++i) {
    if (p.freq(i) >= wind_sea_freq) {
      i0 = i;
      break;
    }
  }
  if (i0 > 1) {
    for (int i = i0; i <= p.nf; ++i) p.freq(i - i0 + 1) = p.freq(i);
    p.nf -= i0 - 1;
  }
  if (p.freq(1) != wind_sea_freq) {
    // A full list drops its highest frequency to make room.
    const int nf = std::min(p.nf + 1, wave_max_freqs);
    for (int i = nf; i >= 2; --i) p.freq(i) = p.freq(i - 1);
    p.freq(1) = wind_sea_freq;
    p.nf = nf;
  }
  frequency_widths(p);
}

// Fast mode: a narrow swell keeps a window of 7 of its 35 bins, anything
// else is merged into 5 bins (7 with wind) of the same energy.
void fast_mode(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const real speed = w.spectrum.rec_wind_speed;
  wave_console(run, {"********************** ", "* FAST MODE SELECTED * ", "********************** "});
  const real half_pi = w.consts.half_pi;
  double sum = 0.0, sum_t = 0.0, sum_t2 = 0.0;
  for (int k = 1; k <= fast_mode_bins; ++k) {
    double d = 0.0;
    for (int i = 1; i <= p.nf; ++i) d += p.spec_density(i, k);
    const double t = k * p.dir_width - half_pi;
    sum += d;
    sum_t += d * t;
    sum_t2 += d * t * t;
  }
  const double mean = sum_t / (sum + 1e-6);
  const double spread = std::sqrt(std::fabs(sum_t2 / (sum + 1e-6) - mean * mean));

  if (spread < 0.2 && speed < calm_wind) {
    const int c = std::max(static_cast<int>((half_pi + mean) / p.dir_width), 1);
    int first = 0, last = 0;
    if (std::abs(c - 18) >= 7) {
      first = c > 10 ? c - 6 : c;
      last = first + 6;
    } else {
      last = std::min(std::max(c - 3, 1) + 6, fast_mode_bins);
      first = last - 6;
    }
    p.dir_first = first;
    p.dir_last = last;
    p.merge_flag = 1;
    wave_console(run, {ff::list() << "New Bin Indices =" << first << last});
    const real window = height_over(p, first, last);
    if (window > 0.01f) {
      const real scale = (p.hs_incident / window) * (p.hs_incident / window);
      for (int k = first; k <= last; ++k) {
        for (int i = 1; i <= p.nf; ++i) p.spec_density(i, k) *= scale;
      }
    }
    return;
  }

  const int n = speed < calm_wind ? 5 : 7;
  const int group = fast_mode_bins / n;
  const real scale = static_cast<real>(n + 1) / 36.0f;
  for (int i = 1; i <= p.nf; ++i) {
    for (int g = 1; g <= n; ++g) {
      real s = 0.0f;
      for (int k = (g - 1) * group + 1; k <= g * group; ++k) s += p.spec_density(i, k);
      p.spec_density(i, g) = s;
    }
    for (int k = n + 1; k <= fast_mode_bins; ++k) p.spec_density(i, k) = 0.0f;
    for (int k = 1; k <= n; ++k) p.spec_density(i, k) *= scale;
  }
  p.dir_last = n;
  p.dir_width = bin_width(w, n);
  p.merge_flag = 2;
  wave_console(run, {ff::list() << "New Total Direction Bins =" << n});
}

// Turns the spectrum by r bins toward higher bins: whole bins first (what
// leaves the active range piles into its end bin), then the fraction, which
// loses what crosses the end of the range.
void turn_bins(wave_pass& p, real r) {
  const int first = p.dir_first, last = p.dir_last;
  // A turn by the whole range or more piles everything into an end bin,
  // however far it goes: bounded so, any angle of a file gives a count.
  const real span = static_cast<real>(last - first + 1);
  const real t = std::trunc(r);
  const int whole = static_cast<int>(std::clamp(t, -span, span));
  const real q = r - t;
  std::array<real, wave_max_bins + 1> moved{};
  for (int i = 1; i <= p.nf; ++i) {
    if (whole != 0) {
      std::fill(moved.begin(), moved.end(), 0.0f);
      for (int k = first; k <= last; ++k) moved[std::clamp(k + whole, first, last)] += p.spec_density(i, k);
      for (int k = first; k <= last; ++k) p.spec_density(i, k) = moved[k];
    }
    if (std::fabs(q) >= 0.01f) {
      if (q > 0.0f) {
        for (int k = last; k > first; --k) {
          p.spec_density(i, k) = q * p.spec_density(i, k - 1) + (1.0f - q) * p.spec_density(i, k);
        }
        p.spec_density(i, first) *= 1.0f - q;
      } else {
        const real a = -q;
        for (int k = first; k < last; ++k) {
          p.spec_density(i, k) = (1.0f - a) * p.spec_density(i, k) + a * p.spec_density(i, k + 1);
        }
        p.spec_density(i, last) *= 1.0f - a;
      }
    }
  }
}

// A record turned from its parent grid's frame by `a` degrees whose energy
// lies only in directions more than 90 degrees off the grid's x axis comes
// from land: the turn piles it along the boundary, and the run would go on
// as if a sea came in. Said once, naming the spectrum and its record.
void tell_waves_from_land(model_run& run, real a) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  if (w.spectrum.from_land_told || std::fabs(a) <= 0.0f) return;
  bool energy = false, from_sea = false;
  for (int k = p.dir_first; k <= p.dir_last && !from_sea; ++k) {
    double e = 0.0;
    for (int i = 1; i <= p.nf; ++i) e += p.spec_density(i, k);
    if (!(e > 0.0)) continue;
    energy = true;
    from_sea = std::fabs(p.dir_angle(k) * rad_to_deg + a) <= 90.0f;
  }
  if (!energy || from_sea) return;
  w.spectrum.from_land_told = true;
  const std::string file = w.spectrum.nest_file ? std::string("nest.dat") : w.file_names[slot_spectrum];
  diag_warning(run.diag, "Every wave direction of a spectrum comes from land: " + file,
               (ff::list() << "  Record of time stamp" << w.spectrum.stamp << ", turned by" << a
                           << "degrees from its parent grid's azimuth")
                   .str(),
               "  Its waves run along the boundary; check the azimuths of the parent and of this grid");
}

// The calm time step: no propagation; the pass grid is the input grid and
// the results show a calm sea.
void calm_step(model_run& run) {
  wave_model& w = run.wave;
  build_pass_grid(run, 0);
  wave_results& r = w.results;
  const int ni = w.grid.ni, nj = w.grid.nj;
  r.prop_height.resize(ni, nj, 0.01f);
  r.prop_height.fill(0.01f);
  r.Period.resize(ni, nj, 1.0f);
  r.Period.fill(1.0f);
  r.Direction.resize(ni, nj, 0.0f);
  r.Direction.fill(0.0f);
  const int row = std::max(nj / 2, 1);
  for (int i = 1; i <= ni; ++i) {
    wave_console(run, {"Column " + std::to_string(i), "Average wave height = " + ff::F(r.prop_height(i, row), 10, 4)});
  }
}

}  // namespace

void form_frequency_widths(wave_pass& p) { frequency_widths(p); }

float active_height(const model_run& run) {
  return height_over(run.wave.pass, run.wave.pass.dir_first, run.wave.pass.dir_last);
}

void measure_incident_spectrum(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  real& dir = w.spectrum.rec_wind_dir;
  p.dir_width = bin_width(w, w.spectrum.nd);
  if (dir > 270.0f) dir -= 360.0f;
  if (dir < -270.0f) dir += 360.0f;
  frequency_widths(p);
  p.hs_incident = height_over(p, 1, w.spectrum.nd);
}

void shape_incident_spectrum(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  wave_spectrum& sp = w.spectrum;
  real& speed = sp.rec_wind_speed;

  if (p.hs_incident < 0.01f && sp.rec_freq > p.freq(1)) sp.rec_freq = 0.04f;
  if (w.options.ibnd == 0 && p.hs_incident < 0.02f && speed >= calm_wind) cut_to_wind_sea(p);
  // A light wind that has to raise the sea by itself blows at 4 m/s.
  if ((p.hs_incident < 0.01f || w.options.iview > 0) && speed > 0.01f && speed < 3.99f) speed = 4.0f;

  if (p.plane_mode == plane_fast_mode && sp.nd == fast_mode_bins) fast_mode(run);

  const real shift = w.options.iview > 0 ? w.consts.half_pi + 0.5f * p.dir_width : w.consts.half_pi;
  for (int k = 1; k <= p.dir_last; ++k) {
    p.dir_angle(k) = static_cast<real>(k) * p.dir_width - shift;
    p.dir_cos(k) = std::cos(p.dir_angle(k));
    p.dir_sin(k) = std::sin(p.dir_angle(k));
  }

  if (energy_over(p, p.dir_first, p.dir_last) < 1e-4) {
    p.seed_freq = speed > 0.0f ? std::min(0.36f, 0.9f * w.consts.g / speed) : 0.36f;
    int ic = p.nf;
    for (int i = 1; i <= p.nf; ++i) {
      if (p.freq(i) > p.seed_freq) {
        ic = i;
        break;
      }
    }
    p.spec_density(ic, (p.dir_first + p.dir_last) / 2) = 0.0001f;
  }
}

bool finish_incident_spectrum(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  wave_spectrum& sp = w.spectrum;
  const wave_options& o = w.options;

  // A nesting spectrum comes in the parent grid's frame; a plain one is
  // given in the grid's own frame.
  real a = o.ibnd != 0 ? sp.parent_azimuth - w.grid.azimuth : 0.0f;
  sp.rec_wind_dir += a;
  if (a > 360.0f) a -= 360.0f;
  if (a < -360.0f) a += 360.0f;
  const int n = p.merge_flag == 2 ? p.dir_last : sp.nd;
  const real r = static_cast<real>(n + 1) * a / 180.0f;
  if (std::fabs(r) >= 0.01f) {
    tell_waves_from_land(run, a);
    wave_console(run, {"", ff::list() << "Child Grid total rotation bin(s) =" << static_cast<int>(std::lround(r)), ""});
    turn_bins(p, r);
  }

  int peak = p.dir_first;
  double peak_energy = -1.0;
  for (int k = p.dir_first; k <= p.dir_last; ++k) {
    double e = 0.0;
    for (int i = 1; i <= p.nf; ++i) e += p.spec_density(i, k);
    if (e > peak_energy) {
      peak_energy = e;
      peak = k;
    }
  }
  p.peak_dir = p.dir_angle(peak);

  frequency_widths(p);
  p.hs_incident = active_height(run);
  real target = o.ibnd > 0 ? p.hs_target : w.grid.break_limit;
  if (target < 1e-4f) {
    target = p.hs_incident;
    if (o.ibnd <= 0) w.grid.break_limit = target;
  }
  p.hs_target = target;
  if ((o.ibnd > 0 || p.hs_incident > target) && p.hs_incident > 0.0f) {
    const real scale = (target / p.hs_incident) * (target / p.hs_incident);
    for (int k = p.dir_first; k <= p.dir_last; ++k) {
      for (int i = 1; i <= p.nf; ++i) p.spec_density(i, k) *= scale;
    }
    p.hs_incident = target;
  }

  if (p.view_pass == 2) {
    wave_console(run, {"", "*** Set Local Upper-Right Corner as Origin"});
    return false;
  }
  wave_notice(run, {ff::list() << "Original 4*sqrt(E) :" << p.hs_incident << "m"});
  wave_console(run, {ff::list() << "isteer,iidate =" << (o.swsteer ? 1 : 0) << o.steer_cycle});
  if (o.wind_open) sp.rec_wind_speed = 1.0f;

  if (sp.rec_wind_speed < calm_wind && !o.swsteer && w.grid.small_depth > p.hs_incident) {
    calm_step(run);
    return true;
  }
  return false;
}

}  // namespace xur
