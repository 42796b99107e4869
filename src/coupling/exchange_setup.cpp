/*
 * Turns the wave model's grid and depth into the record that both directions of the exchange work
 * on. Counts come first because they size the arrays; depth is copied before it can serve as the
 * bed base, and spacings before the point positions summed from them. The coefficient builders
 * then locate each wave point from those positions, the origin and the azimuth.
 */
#include "coupling/exchange_setup.h"

#include <algorithm>

#include "coupling/steering.h"
#include "coupling/wave_fields.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

void steer_setup(model_run& run) {
  wave_grid_fields& e = run.coupling.wave_grid;
  const wave_model& w = run.wave;
  const std::string flow_path = trimmed(run.files.flow_path);
  std::string wave_path = trimmed(run.files.wave_path);
  if (wave_path.empty()) wave_path = flow_path;
  e.coef_file_wavfl = wave_path + "Intpcoef_wavfl.bin";
  e.coef_file_flwav = flow_path + "Intpcoef_flwav.bin";

  steer_alloc_flowgrid(run);

  const int ni = std::max(w.grid.ni, 0), nj = std::max(w.grid.nj, 0);
  e.wave_ni = ni;
  e.wave_nj = nj;
  e.wave_npts = ni * nj;

  e.x_wg.resize(ni, 0.0f);
  e.dx_wg.resize(ni, 0.0f);
  e.y_wg.resize(nj, 0.0f);
  e.dy_wg.resize(nj, 0.0f);
  for (array2<real>* a : {&e.wavestrx_wg, &e.wavestry_wg, &e.whgt_wg, &e.wper_wg, &e.wavebrk_wg, &e.wavediss_wg,
                          &e.wunitx_wg, &e.wunity_wg, &e.eta_wg, &e.u_wg, &e.v_wg, &e.depth_wg, &e.htot_wg}) {
    a->resize(ni, nj, 0.0f);
  }

  // Slot 0 of flwav_cells holds the point's cell count, or -1 for a ghost cell, so weights start
  // at slot 1.
  const int ncellmax = run.geometry.ncellmax;
  e.flwav_cells.resize(ncellmax, ni, nj);
  e.flwav_weights.resize(ncellmax, ni, nj, 0.0f);

  // The depth as the wave model read it (positive down); a grid the wave
  // model has not filled keeps 0.
  const array2<real>& depth = w.flow_fields.flow_depth;
  const bool have_depth = depth.size1() >= ni && depth.size2() >= nj;
  for (int j = 1; j <= nj && have_depth; ++j) {
    for (int i = 1; i <= ni; ++i) e.depth_wg(i, j) = e.htot_wg(i, j) = depth(i, j);
  }

  // A reference, so the resolved method is stored in run.control, where transfer_bed reads it
  // later.
  int& zb_method = run.control.zb_transfer_method;
  if (zb_method < zb_wave_own) zb_method = zb_flow_bed;
  const bool calc_sed = run.sediment.settings.calc_sed;
  if (!calc_sed) zb_method = zb_wave_own;
  e.depth0_wg.clear();
  // transfer_bed overwrites depth_wg at each exchange and starts again from this copy, so bed
  // changes do not pile up.
  if (calc_sed && bed_goes_to_wave(zb_method)) e.depth0_wg = e.depth_wg;

  for (int i = 1; i <= ni; ++i) e.dx_wg(i) = i <= w.grid.width_x.size() ? w.grid.width_x(i) : 0.0f;
  for (int j = 1; j <= nj; ++j) e.dy_wg(j) = j <= w.grid.width_y.size() ? w.grid.width_y(j) : 0.0f;
  // The points are the cell centres, the origin the corner of cell (1, 1).
  if (ni > 0) e.x_wg(1) = 0.5f * e.dx_wg(1);
  // Widths 10, 20 and 30 give centres 5, 20 and 45.
  for (int i = 2; i <= ni; ++i) e.x_wg(i) = e.x_wg(i - 1) + 0.5f * (e.dx_wg(i - 1) + e.dx_wg(i));
  if (nj > 0) e.y_wg(1) = 0.5f * e.dy_wg(1);
  for (int j = 2; j <= nj; ++j) e.y_wg(j) = e.y_wg(j - 1) + 0.5f * (e.dy_wg(j - 1) + e.dy_wg(j));

  e.wave_azimuth = w.grid.azimuth;
  e.wave_x0 = w.grid.x0;
  e.wave_y0 = w.grid.y0;
}

}  // namespace xur
