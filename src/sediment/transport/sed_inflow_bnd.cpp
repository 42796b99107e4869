// The sediment inflow boundary and the ghost cells' bed.
//
// The class equation takes the concentration of the water entering an
// active cell c through its outward face f from the ghost cell g across it:
// pbk(c, k, 1) CtstarP(g, k), or Ctkstar(g, k) where a flux record set the
// ghost (record_ghost). sed_inflow_bnd fills those values in two stages:
//
// 1. Every inflow face (flux(f, c) < 0) of every boundary string:
//      capacity  CtstarP(g, k) = SEDIMENT_INFLOW_LOADING_FACTOR CtstarP(c, k)
//                (CLEAR_WATER is the factor 0)
//      rate      CtstarP(g, k) = R / sum |flux(f, c)| over the string's
//                wet inflow faces, so that the string takes in R kg/s
// 2. Every flux record, at t = time_hours: its rates Q_k (kg/s), ramped and
//    times the loading factor, shared over its wet inflow faces in
//    proportion to their lengths, each face's share carried by the water
//    that enters through it:
//      C_k = Q_k (ds(f, c) / W) / |flux(f, c)|,  W = sum of the wet inflow faces' ds
//    into Ctkstar(g, k); a total series is split by the mean top-layer
//    composition of the record's cells, and each ghost takes its cell's.
//    Two lines report the specified total and what the face fluxes carry
//    in, sum |flux(f, c)| C_k.
//    The face flux, not the cell's h uv, carries the share: at a boundary
//    cell the two can differ by several per cent (the cell-centre velocity
//    of a flux boundary's cell lags its face), and only the face flux makes
//    the record deliver the rate it specifies.

#include <algorithm>
#include <cmath>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"

namespace xur {

namespace {

// Value of column `col` of a record's series at time t (h). The interval
// only moves forward; before the first and after the last time the end
// values hold, and a one-time series is constant.
real series_value(sed_bnd_record& r, real t, int col) {
  int i = r.itime;
  while (i < r.ntimes && t + 1e-20f >= r.times(i + 1)) ++i;
  r.itime = i;
  if (i == 0) return r.values(1, col);
  if (i == r.ntimes) return r.values(r.ntimes, col);
  const real a = (t - r.times(i)) / (r.times(i + 1) - r.times(i));
  return (1.0f - a) * r.values(i, col) + a * r.values(i + 1, col);
}

// Top-layer fraction of class k at cell c before this step (one class: 1).
real previous_fraction(const sed_bed_state& b, int c, int k) {
  return b.pbk1.empty() ? b.pbk(c, k, 1) : b.pbk1(c, k);
}

// Stage 1 at every inflow face of every boundary string.
void inflow_condition(model_run& run) {
  const sed_bnd_inputs& in = run.sediment.inputs;
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  sed_conc_state& c = run.sediment.conc;
  const int nsed = run.sediment.settings.nsed;
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& s = run.bnd.bnd_string(m);
    if (in.sediment_inflow_bc == inflow_capacity) {
      const real factor = in.sediment_inflow_loading_factor;
      for (int e = 1; e <= s.ncells; ++e) {
        const int cell = s.cells(e), face = s.faces(e);
        if (!(f.flux(face, cell) < 0.0f)) continue;
        const int ghost = g.cell2cell(face, cell);
        for (int k = 1; k <= nsed; ++k) c.CtstarP(ghost, k) = c.CtstarP(cell, k) * factor;
      }
    } else if (in.sediment_inflow_bc == inflow_rate) {
      // The rate is a mass per time: it becomes the concentration that the
      // string's wet inflow faces carry in at it.
      real carried = 0.0f;
      for (int e = 1; e <= s.ncells; ++e) {
        const int cell = s.cells(e), face = s.faces(e);
        if (f.flux(face, cell) < 0.0f && f.iwet(cell) != 0) carried -= f.flux(face, cell);
      }
      const real C = carried > 0.0f ? in.sediment_inflow_transport_rate / carried : 0.0f;
      for (int e = 1; e <= s.ncells; ++e) {
        const int cell = s.cells(e), face = s.faces(e);
        if (!(f.flux(face, cell) < 0.0f)) continue;
        const int ghost = g.cell2cell(face, cell);
        for (int k = 1; k <= nsed; ++k) c.CtstarP(ghost, k) = C;
      }
    }
  }
}

void report(model_run& run, const char* what, real value) {
  diag_message(run.diag, (ff::list() << what << value << " kg/sec").str());
}

// Stage 2 for flux record r.
void flux_record(model_run& run, int r) {
  sed_bnd_inputs& in = run.sediment.inputs;
  sed_bnd_record& rec = in.sed_bnd_records(r);
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  sed_conc_state& c = run.sediment.conc;
  sed_bed_state& b = run.sediment.bed;
  const int nsed = run.sediment.settings.nsed;
  const real t = run.clock.time_hours;
  const real scale = run.clock.ramp_factor * in.sediment_inflow_loading_factor;

  real specified = 0.0f;
  if (rec.form == form_flux_classes) {
    for (int k = 1; k <= nsed; ++k) {
      in.qsedbnd(r, k) = series_value(rec, t, k) * in.sediment_inflow_loading_factor * run.clock.ramp_factor;
      specified += in.qsedbnd(r, k);
    }
  } else {
    const real total = series_value(rec, t, 1);
    for (int e = 1; e <= rec.nbcell; ++e) {
      const int cell = rec.bcells(e), ghost = g.cell2cell(rec.bfaces(e), cell);
      for (int k = 1; k <= nsed; ++k) b.pbk(ghost, k, 1) = previous_fraction(b, cell, k);
    }
    for (int k = 1; k <= nsed; ++k) {
      real mean = 0.0f;
      for (int e = 1; e <= rec.nbcell; ++e) mean += previous_fraction(b, rec.bcells(e), k);
      if (rec.nbcell > 0) mean /= static_cast<real>(rec.nbcell);
      in.qsedbnd(r, k) = total * run.clock.ramp_factor * in.sediment_inflow_loading_factor * mean;
    }
    specified = total * scale;
  }
  report(run, "Specified Total Inflow Sediment Transport Rate: ", specified);

  real delivered = 0.0f;
  for (int k = 1; k <= nsed; ++k) {
    real width = 0.0f;
    for (int e = 1; e <= rec.nbcell; ++e) {
      const int cell = rec.bcells(e), face = rec.bfaces(e);
      if (f.iwet(cell) != 0 && f.flux(face, cell) < 0.0f) width += g.ds(face, cell);
    }
    width = std::max(width, 1e-15f);
    for (int e = 1; e <= rec.nbcell; ++e) {
      const int cell = rec.bcells(e), face = rec.bfaces(e);
      if (f.iwet(cell) == 0) continue;
      const int ghost = g.cell2cell(face, cell);
      if (f.flux(face, cell) < 0.0f) {
        const real inflow = -f.flux(face, cell);
        const real C = in.qsedbnd(r, k) * (g.ds(face, cell) / width) / inflow;
        c.Ctkstar(ghost, k) = C;
        // The class equation reads Ctkstar here; CtstarP is kept consistent
        // where the class is in the top layer and finite where it is not.
        const real p = b.pbk(cell, k, 1);
        c.CtstarP(ghost, k) = p > 0.0f ? C / p : 0.0f;
        in.record_ghost(ghost) = 1;
        delivered += inflow * C;
      } else {
        c.Ctkstar(ghost, k) = c.Ctkstar(cell, k);
        c.CtstarP(ghost, k) = c.CtstarP(cell, k);
      }
    }
  }
  report(run, "Calculated Total Inflow Sediment Transport Rate: ", delivered);
}

}  // namespace

void sed_inflow_bnd(model_run& run) {
  sed_bnd_inputs& in = run.sediment.inputs;
  inflow_condition(run);
  if (in.record_ghost.size() != run.geometry.ncellsD) in.record_ghost.resize(run.geometry.ncellsD, 0);
  for (int r = 1; r <= in.nsedflux; ++r) {
    const sed_bnd_record& rec = in.sed_bnd_records(r);
    for (int e = 1; e <= rec.nbcell; ++e) in.record_ghost(run.geometry.cell2cell(rec.bfaces(e), rec.bcells(e))) = 0;
  }
  for (int r = 1; r <= in.nsedflux; ++r) flux_record(run, r);
}

void sed_bnd_ghost(model_run& run) {
  grid_geometry& g = run.geometry;
  sed_bed_state& b = run.sediment.bed;
  for (int m = 1; m <= run.bnd.nbndstr; ++m) {
    const bnd_string_record& s = run.bnd.bnd_string(m);
    for (int e = 1; e <= s.ncells; ++e) {
      const int cell = s.cells(e), ghost = g.cell2cell(s.faces(e), cell);
      g.zb(ghost) = g.zb(cell);
      b.dzb(ghost) = b.dzb(cell);
    }
  }
}

}  // namespace xur
