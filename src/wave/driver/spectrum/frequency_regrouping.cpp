// The frequency axis of the incident spectrum reshaped for the pass.
//
// With E1(f) = sum_k S(f, k) the one-dimensional spectrum and p its peak:
//   - under wind (U >= 0.1 m/s) a weak sea (hs < 0.05 m) is replaced by a
//     wind sea S(f, k) = 2000 g D(k) / Q(f), with the spreading
//     D(k) = (2.666e-4 g / pi) cos^4((theta_k - theta_wind) / 2) and
//     Q(f) = exp(0.74 min((x / f)^4, 10)) (2 pi f)^5 / (dtheta df_last),
//     x = min(0.33, 3 min(2 pi, 0.9 g / U) / (2 pi));
//   - without wind, bins below or above the peak holding at most 5 % of
//     the peak are folded into the peak bin with the weight df(f) / df(p);
//   - spectra of 18 bins or more are grouped by threes around the peak,
//     each group the df-weighted mean of its three bins;
//   - under wind the march's wind input takes D(k) as the weight of bin k
//     and min(2 pi, 0.9 g / U) as the wind sea's peak angular frequency;
//   - under wind a tail bin of half the last bin's energy is added above
//     (and, for U >= 25 m/s, an empty bin below);
//   - the densities become bin energies S dtheta df, and hs = 4 sqrt(E);
//   - under a wind of 5 m/s or more a weaker sea is raised to the height of
//     a wind sea of the peak frequency fp:
//       Hmax = U^1.5 / sqrt(g fp) / 17.8 cos(theta_wind - theta_mean) |sin theta_wind|.

#include <algorithm>
#include <cmath>

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/spectrum/spectrum_preparation.h"
#include "wave/driver/wave_messages.h"
#include "wave/physics/march_inputs.h"

namespace xur {

namespace {

constexpr real calm_wind = 0.1f;     // m/s: slower winds raise no sea
constexpr real tail_ratio = 0.05f;   // bins at most this part of the peak are folded
constexpr int group_min_bins = 18;   // spectra this long are grouped by threes
constexpr real strong_wind = 10.0f;  // m/s: breaking formula 2 above it

struct regroup_state {
  real e1max = 0.0f;
  real u = 0.0f;  // m/s, wind speed of the pass
};

ff::list& values(ff::list& l, const array1<real>& v, int first, int last, real scale = 1.0f) {
  for (int f = first; f <= last; ++f) l << v(f) * scale;
  return l;
}

real inverse(real e1max) { return e1max != 0.0f ? 1.0f / e1max : 0.0f; }

// The console lines of a frequency axis: its count, frequencies, normalised
// one-dimensional spectrum and peak.
void axis_lines(model_run& run, const char* count_text, const char* freq_text, const regroup_state& s) {
  wave_pass& p = run.wave.pass;
  ff::list freqs, spec;
  freqs << freq_text;
  spec << "Normalized 1-D spec =";
  wave_console(run, {"", ff::list() << count_text << p.nf, values(freqs, p.freq, 1, p.nf),
                     values(spec, p.spec_1d, 1, p.nf, inverse(s.e1max)),
                     ff::list() << "New Peak Index=" << p.peak_index << p.freq(p.peak_index)});
  if (run.wave.options.ibnd > 0) run.wave.spectrum.rec_freq = p.freq(p.peak_index);
}

void one_dimensional(model_run& run, regroup_state& s) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  if (p.hs_in < 0.0001f) {
    int seed = (w.spectrum.nd + 1) / 2;
    if (s.u >= calm_wind) {
      const real dir = w.spectrum.rec_wind_dir * w.consts.deg_to_rad;
      seed = std::clamp(static_cast<int>((dir + w.consts.half_pi) / p.dir_width), p.dir_first, p.dir_last);
    }
    p.spec_density(p.nf, seed) = 0.0001f;
    w.spectrum.rec_freq = p.freq(p.nf);
  }
  p.spec_1d.fill(0.0f);
  for (int f = 1; f <= p.nf; ++f) {
    for (int k = p.dir_first; k <= p.dir_last; ++k) p.spec_1d(f) += p.spec_density(f, k);
  }
  p.peak_index = p.nf;
  s.e1max = 0.0f;
  for (int f = 1; f <= p.nf; ++f) {
    if (p.spec_1d(f) > s.e1max) {
      s.e1max = p.spec_1d(f);
      p.peak_index = f;
    }
  }
  ff::list freqs, spec;
  freqs << "exist frequency bin =";
  spec << "Normalized 1-D spec =";
  const message_lines lines = {ff::list() << "Total frequency bin =" << p.nf, values(freqs, p.freq, 1, p.nf),
                               values(spec, p.spec_1d, 1, p.nf, inverse(s.e1max)),
                               ff::list() << "Peak Index=" << p.peak_index << w.spectrum.rec_freq
                                          << p.freq(p.peak_index)};
  wave_console(run, lines);
  if (wave_coupled(run) && run.control.steering_cycle == 1) diag_write_file(run.diag, lines);
}

// The spreading of the wind input over the bins in use, cos^4 of half the
// angle between a bin and the wind.
real wind_spreading(const wave_model& w, real th0, int k) {
  const real c = std::cos(0.5f * (static_cast<real>(k) * w.pass.dir_width - th0));
  return 2.666e-4f * w.consts.g / w.consts.pi * c * c * c * c;
}

// The march's wind input of the record: the wind sea's peak angular
// frequency and the directional weights, zero without wind.
void wind_weights(model_run& run, real u) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  march_inputs& in = run.wave_column.inputs;
  fit_march_inputs(in, std::max(p.dir_last, 1));
  in.wind_peak = 0.0f;
  if (u < calm_wind) return;
  in.wind_peak = std::min(w.consts.two_pi, 0.9f * w.consts.g / u);
  real th0 = w.spectrum.rec_wind_dir + w.consts.half_pi;
  if (w.options.iview > 0) th0 += 0.5f * p.dir_width;
  for (int k = std::max(p.dir_first, 1); k <= p.dir_last; ++k) in.wind_weights(k) = wind_spreading(w, th0, k);
}

void wind_sea(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const real g = w.consts.g, dw = p.dir_width;
  const real u = w.spectrum.rec_wind_speed, dir = w.spectrum.rec_wind_dir;
  if (p.hs_in >= 0.05f) return;
  const real wmax = std::min(w.consts.two_pi, 0.9f * g / u);
  real th0 = dir + w.consts.half_pi;
  if (w.options.iview > 0) th0 += 0.5f * dw;
  const real x = std::min(0.33f, 3.0f * wmax / w.consts.two_pi);
  const real df_last = p.nf >= 2 ? p.freq(p.nf) - p.freq(p.nf - 1) : p.freq_width(p.nf);
  for (int f = 1; f <= p.nf; ++f) {
    const real om = w.consts.two_pi * p.freq(f);
    const real a = std::exp(0.74f * std::min(std::pow(x / p.freq(f), 4.0f), 10.0f));
    const real q = a * std::pow(om, 5.0f) / (dw * df_last);
    for (int k = p.dir_first; k <= p.dir_last; ++k) {
      if (std::fabs(k * dw - w.consts.half_pi - 0.5f * (dir + dw)) >= w.consts.half_pi) continue;
      p.spec_density(f, k) = 2000.0f * g * wind_spreading(w, th0, k) / q;
    }
  }
}

// Folds bin f into the peak bin with the weight df(f) / df(peak); the
// weighted one-dimensional value it adds.
real fold_into_peak(wave_pass& p, int f) {
  const real r = p.freq_width(f) / p.freq_width(p.peak_index);
  for (int k = 1; k <= wave_max_bins; ++k) p.spec_density(p.peak_index, k) += r * p.spec_density(f, k);
  return r * p.spec_1d(f);
}

// Moves bins first..last down to start at 1.
void shift_down(wave_pass& p, int first, int last) {
  for (int f = first; f <= last; ++f) {
    const int to = f - first + 1;
    p.spec_1d(to) = p.spec_1d(f);
    p.freq(to) = p.freq(f);
    p.freq_width(to) = p.freq_width(f);
    for (int k = 1; k <= wave_max_bins; ++k) p.spec_density(to, k) = p.spec_density(f, k);
  }
}

void fold_tails(model_run& run, regroup_state& s) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const int peak = p.peak_index;
  real low = 0.0f, high = 0.0f;
  int first = 1;
  while (first <= peak - 2 && p.spec_1d(first) / s.e1max <= tail_ratio) low += fold_into_peak(p, first++);
  if (first == peak) first = peak - 1;
  first = std::max(first, 1);
  const real e1max = s.e1max + low;
  int last = p.nf;
  while (last >= peak + 2 && p.spec_1d(last) / e1max <= tail_ratio) high += fold_into_peak(p, last--);
  last = std::min(last, p.nf);
  p.spec_1d(peak) = s.e1max = e1max + high;

  const int kept = last - first + 1;
  if (kept >= p.nf) {
    wave_console(run, {ff::list() << "NO CHANGE OF INPUT SPECTRUM"});
    return;
  }
  ff::list freqs, spec;
  freqs << "Write frequency bin =";
  spec << "Normalized 1-D spec =";
  wave_console(run, {"", ff::list() << "Renew frequency bin =" << kept, values(freqs, p.freq, first, last),
                     values(spec, p.spec_1d, first, last, inverse(s.e1max)),
                     ff::list() << "New Peak Index=" << peak - first + 1 << p.freq(peak)});
  if (w.options.ibnd > 0) w.spectrum.rec_freq = p.freq(peak);
  double et = 0.0;
  for (int f = first; f <= last; ++f) {
    for (int k = 1; k <= wave_max_bins; ++k) et += static_cast<double>(p.spec_density(f, k)) * p.freq_width(f);
  }
  wave_console(run, {ff::list() << "Truncated 4*sqrt(E) =" << static_cast<real>(4.0 * std::sqrt(p.dir_width * et))
                                << "m"});
  if (first != 1) shift_down(p, first, last);
  p.nf = kept;
  p.peak_index = peak - first + 1;
}

// Groups of three bins centred on the peak's residue: the df-weighted mean
// of each group, the end groups a third of their two bins.
void group_by_threes(model_run& run, regroup_state& s) {
  wave_pass& p = run.wave.pass;
  if (p.nf < group_min_bins || p.freq_width(2) > 2.0f) return;
  const int nf = p.nf;
  // One value of every bin kind at a time: E1 (k = 0) and each direction.
  auto x = [&p](int f, int k) -> real& { return k == 0 ? p.spec_1d(f) : p.spec_density(f, k); };
  int c = p.peak_index % 3;
  if (c == 0) {
    for (int k = 0; k <= wave_max_bins; ++k) x(2, k) += x(1, k);
    c = 3;
  }
  int n = 0, new_peak = 0;
  real wlo = 0.0f, wm = 0.0f, whi = 0.0f;
  int m = c;
  for (; m <= nf; m += 3) {
    ++n;
    real freq = p.freq(m);
    if (m == 1 || m == nf) {
      const int a = m == 1 ? 1 : nf - 1;
      for (int k = 0; k <= wave_max_bins; ++k) x(n, k) = (x(a, k) + x(a + 1, k)) / 3.0f;
      if (m == 1) freq = p.freq(1);
    } else {
      wm = 0.5f * (p.freq(m + 1) - p.freq(m - 1));
      wlo = m == 2 ? wm : 0.5f * (p.freq(m) - p.freq(m - 2));
      whi = m + 1 >= nf ? wm : 0.5f * (p.freq(m + 2) - p.freq(m));
      const real sum = wlo + wm + whi;
      for (int k = 0; k <= wave_max_bins; ++k) {
        x(n, k) = (x(m - 1, k) * wlo + x(m, k) * wm + x(m + 1, k) * whi) / sum;
      }
    }
    p.freq(n) = freq;
    if (m == p.peak_index) {
      new_peak = n;
      s.e1max = p.spec_1d(n);
    }
  }
  m -= 3;
  if (m + 2 == nf && m != 1) {
    const real share = whi / (wlo + wm + whi);
    for (int k = 0; k <= wave_max_bins; ++k) x(n, k) += x(nf, k) * share;
  }
  p.peak_index = new_peak > 0 ? new_peak : std::min(p.peak_index, n);
  p.nf = n;
  axis_lines(run, "New group total frequency bin =", "New group fixed frequency bin =", s);
}

void wind_tail(model_run& run, const regroup_state& s) {
  wave_pass& p = run.wave.pass;
  if (p.nf < 2) return;
  // The axis keeps its capacity: a tail bin beyond it is not added.
  if (p.nf < wave_max_freqs) {
    const int nf = p.nf;
    for (int k = 1; k <= wave_max_bins; ++k) p.spec_density(nf + 1, k) = 0.5f * p.spec_density(nf, k);
    p.freq(nf + 1) = 2.0f * p.freq(nf) - p.freq(nf - 1);
    p.spec_1d(nf + 1) = 0.5f * p.spec_1d(nf);
    p.nf = nf + 1;
  }
  const real below = 2.0f * p.freq(1) - p.freq(2);
  if (s.u >= 25.0f && below > 0.001f && p.freq(1) > 0.1f && p.nf < wave_max_freqs) {
    for (int f = p.nf; f >= 1; --f) {
      p.freq(f + 1) = p.freq(f);
      p.spec_1d(f + 1) = p.spec_1d(f);
      for (int k = 1; k <= wave_max_bins; ++k) p.spec_density(f + 1, k) = p.spec_density(f, k);
    }
    p.freq(1) = below;
    for (int k = 1; k <= wave_max_bins; ++k) p.spec_density(1, k) = 0.0f;
    ++p.nf;
    ++p.peak_index;
  }
  axis_lines(run, "Final total frequency bin =", "Final fixed frequency bin =", s);
}

struct bin_sums {
  double e = 0.0;
  double c = 0.0;
  double s = 0.0;
};

bin_sums bin_energies(model_run& run) {
  wave_pass& p = run.wave.pass;
  form_frequency_widths(p);
  bin_sums sums;
  for (int f = 1; f <= p.nf; ++f) {
    for (int k = 1; k <= wave_max_bins; ++k) {
      real& v = p.spec_density(f, k);
      v *= p.dir_width * p.freq_width(f);
      sums.e += v;
      sums.c += static_cast<double>(v) * p.dir_cos(k);
      sums.s += static_cast<double>(v) * p.dir_sin(k);
    }
  }
  p.hs_incident = static_cast<real>(4.0 * std::sqrt(sums.e));
  wave_console(run, {"", ff::list() << "Check 4*sqrt(E) =" << p.hs_incident << "m"});
  return sums;
}

void inflate_weak_sea(model_run& run, const bin_sums& sums) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  const real u = w.spectrum.rec_wind_speed, dir = w.spectrum.rec_wind_dir;
  if (p.hs_in <= 0.01f || w.options.ibnd != 0 || u < 5.0f || p.hs_incident <= 0.0f) return;
  const real thm = static_cast<real>(std::atan2(sums.s, sums.c));
  const real hmax = std::pow(u, 1.5f) / std::sqrt(w.consts.g * w.spectrum.rec_freq) / 17.8f * std::cos(dir - thm) *
                    std::fabs(std::sin(dir));
  if (!(hmax > p.hs_incident)) return;
  wave_console(run, {ff::list() << "Max Windwave(m) =" << hmax << "m, wind speed =" << u,
                     ff::list() << "*** Inflat incident wave ***"});
  const real scale = (hmax / p.hs_incident) * (hmax / p.hs_incident);
  for (real& v : p.spec_density.vec()) v *= scale;
  p.hs_incident = hmax;
  const int nj = w.grid.nj;
  real dmax = p.depth_oriented(1, 1);
  for (int j = 2; j <= nj; ++j) dmax = std::max(dmax, p.depth_oriented(1, j));
  // A seaward column of land only leaves the rows as they are.
  if (dmax <= 0.0f) return;
  for (int j = 1; j <= nj; ++j) p.row_energy(j) *= std::pow(std::fabs(p.depth_oriented(1, j)) / dmax, 0.25f);
}

}  // namespace

void regroup_frequencies(model_run& run) {
  wave_model& w = run.wave;
  wave_pass& p = w.pass;
  regroup_state s;
  s.u = w.spectrum.rec_wind_speed;
  p.hs_in = p.hs_incident;
  one_dimensional(run, s);

  if (w.spectrum.rec_freq == 0.0f) w.spectrum.rec_freq = p.freq(p.peak_index);
  if (s.u > strong_wind || w.options.wind_open) w.options.iwvbk = 2;
  w.spectrum.rec_wind_dir *= w.consts.deg_to_rad;
  wind_weights(run, s.u);

  if (s.u >= calm_wind) {
    wind_sea(run);
    group_by_threes(run, s);
    wind_tail(run, s);
  } else {
    fold_tails(run, s);
    group_by_threes(run, s);
  }
  const bin_sums sums = bin_energies(run);
  inflate_weak_sea(run, sums);
  p.row_height_ref.fill(p.hs_incident);
  p.hs_factor = 4.0f;
  wave_console(run, {""});
}

}  // namespace xur
