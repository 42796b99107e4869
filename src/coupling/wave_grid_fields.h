#pragma once
// The coupling's exchange record on the wave grid: the wave grid's counts,
// origin and azimuth as the coupling keeps them, the fields handed to the
// wave model and brought back from it, and the flow-to-wave interpolation
// coefficients. steer_setup (exchange_setup.h) fills it once per run.
//
// Fields are (i, j), i = 1..wave_ni along the wave grid's first axis
// (fastest), j = 1..wave_nj along its second, in the depth file's order
// (never the orientation of a spectrum). Points are the cell centres: point
// (i, j) lies at (x_wg(i), y_wg(j)) in the wave grid's frame, whose origin is
// the corner of cell (1, 1), and at
//   X = wave_x0 + x_wg cos a - y_wg sin a,  Y = wave_y0 + x_wg sin a + y_wg cos a
// in the flow model's horizontal coordinates, a = wave_azimuth.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// The flow cells of each wave-grid point: element 0 holds their count n,
// elements 1..n their active-cell numbers, so the first index runs from 0
// to ncellmax.
class flwav_cell_table {
 public:
  void resize(int ncellmax, int ni, int nj) {
    ncellmax_ = ncellmax;
    cells_.resize(ncellmax + 1, ni, nj, 0);
  }
  void fill(int v) { cells_.fill(v); }
  int ncellmax() const { return ncellmax_; }
  int size2() const { return cells_.size2(); }
  int size3() const { return cells_.size3(); }
  bool empty() const { return cells_.empty(); }
  int& operator()(int k, int i, int j) { return cells_(k + 1, i, j); }
  int operator()(int k, int i, int j) const { return cells_(k + 1, i, j); }

 private:
  int ncellmax_ = -1;
  array3<int> cells_;
};

struct wave_grid_fields {
  // The wave grid as the coupling keeps it.
  int wave_ni = 0, wave_nj = 0;  // points along the first and the second axis
  int wave_npts = 0;             // wave_ni x wave_nj
  real wave_x0 = 0.0f, wave_y0 = 0.0f;  // m, origin in the flow model's horizontal coordinates
  real wave_azimuth = 0.0f;             // degrees, the first axis from the horizontal x axis
  std::string coef_file_flwav;  // flow path + "Intpcoef_flwav.bin"
  std::string coef_file_wavfl;  // wave path + "Intpcoef_wavfl.bin"

  // Point positions and cell sizes in the wave grid's frame; they serve the
  // set-up only and are released (steer_dealloc) once the coefficients and
  // the roller's spacings are made.
  array1<real> x_wg, dx_wg;  // m, wave_ni long
  array1<real> y_wg, dy_wg;  // m, wave_nj long

  // Brought back from the wave model by the wave-to-flow transfer.
  array2<real> wavestrx_wg, wavestry_wg;  // wave force along the two axes
  array2<real> whgt_wg;                   // m, wave height
  array2<real> wper_wg;                   // s, wave period
  array2<real> wavebrk_wg;                // breaking indicator, 0 to 1
  array2<real> wavediss_wg;               // breaking dissipation
  array2<real> wunitx_wg, wunity_wg;      // unit vector of the mean wave direction

  // Handed to the wave model by the flow-to-wave transfer.
  array2<real> depth_wg;   // m, still-water depth, positive down
  array2<real> depth0_wg;  // m, the wave model's depth at set-up; only with sediment and a bed transfer
  array2<real> eta_wg;     // m, water level
  array2<real> htot_wg;    // m, total depth depth_wg + eta_wg (1e-5 where dry)
  array2<real> u_wg, v_wg;  // m/s, current along the two axes

  // Mean boundary water levels (tide_mean.h) at the flow time and at the
  // wave time of the coming exchange, set by the steering before each
  // flow-to-wave transfer.
  real tide_flow_time = 0.0f;  // m
  real tide_wave_time = 0.0f;  // m

  // Flow-to-wave coefficients per point: flwav_cells(0, i, j) = n, the
  // kind of match (1, 3, 4 or a polygon's size: the cells around the point;
  // 0: outside, extrapolated from a boundary-string cell; -1: outside, not
  // served), flwav_cells(1..n, i, j) the cells and flwav_weights(1..n, i, j)
  // their weights. A point with n below 1 keeps one cell and its weight.
  flwav_cell_table flwav_cells;  // (0:ncellmax, wave_ni, wave_nj)
  array3<real> flwav_weights;    // (ncellmax, wave_ni, wave_nj)

  // 1 at every point: the mask of the transfers to the flow grid, where
  // every wave point may serve. Made once (every_wave_point).
  array2<int> all_points_mask;
};

// The all-ones mask of the wave grid, sized to it on first use and kept.
inline const array2<int>& every_wave_point(wave_grid_fields& e) {
  array2<int>& m = e.all_points_mask;
  if (m.size1() != e.wave_ni || m.size2() != e.wave_nj) m.resize(e.wave_ni, e.wave_nj, 1);
  return m;
}

}  // namespace xur
