// The global sediment budget of a morphology step, as volumes of solid
// sediment (m^3):
//   storage S + net boundary efflux E + net bed change B + dried W = 0
// for the step, and the same since the start of the run with the change of
// the suspended volume V - V0 in place of S. W is the load of the cells
// that fell dry in the step, less that of the cells that were wetted: a
// dry cell is no part of the water, so its load leaves the water's account
// without reaching the bed or a boundary (and a wetted cell's comes back
// from nowhere). The storage is the change of the water's load including
// them, so that both lines read alike and each balance is their sum. A bed change counts
// (zb - zb_ref) (1 - n) A; the suspended volume sum h Ctk / btk A / rho_s
// over the wet cells (btk turns the depth-averaged total load into the
// sediment the water holds). The efflux is what the class equations moved
// through the boundary faces: the face flux times the concentration it
// carried (the cell's going out; the ghost cell's coming in, by way of the
// coefficient that tied the cell to it, which also holds the face's
// diffusion). Counted with the cell's velocity and depth, or with the
// ghost cell's concentration on outflow, the budget of an open grid does
// not close. All sums are single precision, as the report prints three
// digits.

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"

namespace xur {

namespace {

// sum_k h Ctk / btk of cell i at one time level.
real suspended(const array1<real>& h, const array2<real>& ctk, const array2<real>& btk, int i, int nsed) {
  real sum = 0.0f;
  for (int k = 1; k <= nsed; ++k) sum += h(i) * ctk(i, k) / btk(i, k);
  return sum;
}

std::string values(const char* head, std::initializer_list<real> v) {
  std::string line = head;
  for (real x : v) line += ff::X(1) + ff::ES(x, 10, 3);
  return line;
}

}  // namespace

void sed_balance_start(model_run& run) {
  sed_params& s = run.sediment.settings;
  if (s.sed_susp_start_taken) return;
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_conc_state& c = run.sediment.conc;
  // The previous level is the state the run starts from: the sediment step
  // has not touched it yet.
  const array1<int>& wet = f.iwet1.size() >= g.ncells ? f.iwet1 : f.iwet;
  real v0 = 0.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    const real fac = static_cast<real>(wet(i)) * g.areap(i) / s.sediment_density;
    v0 += fac * suspended(f.h1, c.Ctk1, c.btk1, i, s.nsed);
  }
  s.sed_susp_start = v0;
  s.sed_susp_start_taken = true;
}

void sed_boundary_efflux(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_conc_state& c = run.sediment.conc;
  sed_step_work& w = run.sediment.work;
  const int nsed = run.sediment.settings.nsed;
  if (w.bnd_tie.size1() != g.ncellsD || w.bnd_tie.size2() != nsed) w.bnd_tie.resize(g.ncellsD, nsed, 0.0f);
  if (w.bnd_counted.size() != g.ncellsD) w.bnd_counted.resize(g.ncellsD, 0);
  // Out through the face per class, as the cell's equation holds it: the
  // flux leaves with the cell's concentration (the continuity of the flow
  // stands in for it there), and the tie to the ghost cell brings in what
  // the ghost cell's concentration adds on an inflow face.
  real E = 0.0f;
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& str = run.bnd.bnd_string(m);
    for (int e = 1; e <= str.ncells; ++e) {
      const int i = str.cells(e), k = str.faces(e);
      const int ghost = g.cell2cell(k, i);
      if (f.iwet(i) == 0 || w.bnd_counted(ghost) != 0) continue;
      w.bnd_counted(ghost) = 1;
      const real q = f.flux(k, i);
      for (int ks = 1; ks <= nsed; ++ks) {
        E += q * c.Ctk(i, ks) + w.bnd_tie(ghost, ks) * (c.Ctk(i, ks) - c.Ctk(ghost, ks));
      }
    }
  }
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& str = run.bnd.bnd_string(m);
    for (int e = 1; e <= str.ncells; ++e) w.bnd_counted(g.cell2cell(str.faces(e), str.cells(e))) = 0;
  }
  w.bnd_efflux = E * run.clock.dt / run.sediment.settings.sediment_density;
}

void sed_mass_balance(model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  sed_params& s = run.sediment.settings;
  const sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const int nsed = s.nsed;
  const real solid = s.one_minus_porosity, rho_s = s.sediment_density;
  const bool three = run.clock.time_order == 2 && c.Ctk2.size1() >= g.ncells && c.btk2.size1() >= g.ncells &&
                     f.h2.size() >= g.ncells;
  const real w0 = run.flow_constants.time_w0, w1 = run.flow_constants.time_w1, w2 = run.flow_constants.time_w2;

  const bool wet_before = f.iwet1.size() >= g.ncells;
  real Bc = 0.0f, Pc = 0.0f, Nc = 0.0f, Bs = 0.0f, Ps = 0.0f, Ns = 0.0f, S = 0.0f, V = 0.0f, X = 0.0f;
  for (int i = 1; i <= g.ncells; ++i) {
    const real dvc = (g.zb(i) - b.zb0(i)) * solid * g.areap(i);
    Bc += dvc;
    if (dvc > 0.0f) {
      Pc += dvc;
    } else {
      Nc += dvc;
    }
    const real dvs = (g.zb(i) - b.zb1(i)) * solid * g.areap(i);
    Bs += dvs;
    if (dvs > 0.0f) {
      Ps += dvs;
    } else {
      Ns += dvs;
    }
    const real fac = static_cast<real>(f.iwet(i)) * g.areap(i) / rho_s;
    const real now = suspended(f.h, c.Ctk, c.btk, i, nsed);
    const real before = suspended(f.h1, c.Ctk1, c.btk1, i, nsed);
    if (three) {
      S += fac * (w0 * now - w1 * before + w2 * suspended(f.h2, c.Ctk2, c.btk2, i, nsed));
    } else {
      S += fac * (now - before);
    }
    V += fac * now;
    // The load a cell held before the step, where its wet state changed:
    // + a cell wetted, - a cell fell dry.
    if (wet_before && f.iwet(i) != f.iwet1(i)) {
      X += static_cast<real>(f.iwet(i) - f.iwet1(i)) * g.areap(i) / rho_s * before;
    }
  }

  const real E = run.sediment.work.bnd_efflux;
  s.sed_efflux_cum += E;
  const real W = 0.0f - X;  // no -0 in the report
  s.sed_dried_cum += W;
  // The step's balance as the equations close it: their storage leaves out
  // the cells whose wet state changed, and so the dried load too.
  const real bals = Bs + S + E;
  if (X != 0.0f) S += X;
  const real errs = 100.0f * bals / std::max(std::fabs(S) + std::fabs(Ns) + Ps + std::fabs(E), 1e-25f);
  // The load in suspension at the start was never deposited: only its
  // change since then enters the cumulative balance.
  const real dv = V - s.sed_susp_start;
  const real balc = Bc + dv + s.sed_efflux_cum + s.sed_dried_cum;
  const real errc =
      100.0f * balc / std::max(std::fabs(dv) + std::fabs(Nc) + Pc + std::fabs(s.sed_efflux_cum), 1e-25f);

  // Both lines read the same way: the storage is the change of what the
  // water holds (over the step, or since the start), so that the balance is
  // the sum of the other five values.
  diag_write_block(run.diag,
                   {" Sediment Balance Volumes, cu m (+ more in the water, + out of the grid, - eroded, "
                    "+ deposited, + dried out; Balance = the sum of the other five)",
                    "             Storage  Net Efflux     Erosion  Deposition     Balance       Dried",
                    values(" Current   ", {S, E, Ns, Ps, bals, W}),
                    values(" Cumulative", {dv, s.sed_efflux_cum, Nc, Pc, balc, s.sed_dried_cum}),
                    values(" Current Sediment Percent Mass Error: ", {errs}),
                    values(" Cumulative Sediment Percent Mass Error: ", {errc})});
}

}  // namespace xur
