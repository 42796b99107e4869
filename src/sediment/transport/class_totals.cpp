// The closing summary of a sediment step: the totals over the size classes
// that the output, the statistics and the hot start read, and the one-line
// report of the step's extremes.
//
// Total transport per cell, summed over the classes k (kg/m/s):
//   qt = h U Ct - (h nu_t / sigma) sum_k rsk grad(Ctk) - D_s grad(zb) sum_k Dbk
//        + (sum_k Qws) e_w,
// advection of the total load, diffusion of its suspended share (eddy
// viscosity nu_t over the Schmidt number sigma), bed-slope diffusion with
// coefficient D_s, and the wave-induced rate along the wave direction e_w.
// Dry cells carry no transport.

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"

namespace xur {

void sed_class_totals(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const bool waves = s.wave_induced_sed_trans && c.Qws.size1() >= g.ncells;
  const bool slope = c.slopek.size1() >= g.ncells;
  const real sigma = s.schmidt_number, ds = s.bedslope_diffusion_coefficient;
  for (int i = 1; i <= g.ncells; ++i) {
    real ct = 0.0f, ctstar = 0.0f, susp = 0.0f, gx = 0.0f, gy = 0.0f, dbk = 0.0f, qws = 0.0f;
    for (int k = 1; k <= s.nsed; ++k) {
      ct += c.Ctk(i, k);
      ctstar += c.Ctkstar(i, k);
      susp += c.rsk(i, k) * c.Ctk(i, k);
      gx += c.rsk(i, k) * c.dCtkx(i, k);
      gy += c.rsk(i, k) * c.dCtky(i, k);
      if (slope) dbk += c.slopek(i, k);
      if (waves) qws += c.Qws(i, k);
    }
    c.Ct(i) = ct;
    c.Ctstar(i) = ctstar;
    c.fsusp(i) = susp / std::max(ct, 1e-15f);
    const real diff = f.h(i) * f.vis(i) / sigma;
    real qx = f.h(i) * f.u(i) * ct - diff * gx - ds * g.zbx(i) * dbk;
    real qy = f.h(i) * f.v(i) * ct - diff * gy - ds * g.zby(i) * dbk;
    if (waves) {
      qx += qws * run.coupling.waves.wunitx(i);
      qy += qws * run.coupling.waves.wunity(i);
    }
    const real wet = static_cast<real>(f.iwet(i));
    c.qtx(i) = qx * wet;
    c.qty(i) = qy * wet;
  }
}

// The largest total concentration, bed change and (several classes)
// change of a top-layer fraction over the wet cells; the first cell found
// keeps a tie, and a quantity that is zero everywhere is reported at cell 1.
void sed_print_extremes(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const bool classes = s.nsed >= 2;
  int ict = 1, idz = 1, idp = 1;
  real ct = 0.0f, dz = 0.0f, dp = 0.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 1) continue;
    if (c.Ct(i) > std::fabs(ct)) {
      ct = c.Ct(i);
      ict = i;
    }
    if (std::fabs(b.dzb(i)) > std::fabs(dz)) {
      dz = b.dzb(i);
      idz = i;
    }
    if (classes) {
      for (int k = 1; k <= s.nsed; ++k) {
        const real d = b.pbk1(i, k) - b.pbk(i, k, 1);
        if (std::fabs(d) > std::fabs(dp)) {
          dp = d;
          idp = i;
        }
      }
    }
  }
  // Grid-file numbers where the grid has regular cells, else active
  // numbers (on a mesh the same: its elements' own numbers).
  auto number = [&](int i) { return g.ncellsimple > 0 ? g.file_number(i) : i; };
  std::string line = "   Ct(" + ff::I(number(ict), 6) + ")=" + ff::F(std::max(ct, 0.0f), 9, 5) + ", dzb(" +
                     ff::I(number(idz), 6) + ")=" + ff::F(dz, 9, 5);
  if (classes) line += ", dpbk(" + ff::I(number(idp), 6) + ")=" + ff::F(dp, 9, 5);
  diag_message(run.diag, line);
}

}  // namespace xur
