#include "hydro/maxima_report.h"

#include <algorithm>
#include <cmath>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Keeps `value` and its cell when its magnitude is strictly the largest so
// far: ties keep the earlier cell.
void keep_largest(real value, int cell, real& max, int& max_cell) {
  if (std::fabs(value) > std::fabs(max)) {
    max = value;
    max_cell = cell;
  }
}

}  // namespace

void print_max_values(model_run& run, int print) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const real dt = run.clock.dt;
  hydro_maxima m;

  // Courant number CR = dt (|u| + c) / dx with the wave speed c = sqrt(g h):
  // along each axis on regular cells, over the square root of the area on
  // the others.
  const bool regular = g.ncellsimple > 0 && g.dx.size() >= g.ncells && g.dy.size() >= g.ncells;
  for (int i = 1; i <= g.ncells; ++i) {
    if (f.iwet(i) != 1) continue;
    keep_largest(f.p(i), i, m.max_wse, m.max_wse_cell);
    keep_largest(f.u(i), i, m.max_u, m.max_u_cell);
    keep_largest(f.v(i), i, m.max_v, m.max_v_cell);
    const real c = std::sqrt(grav * f.h(i));
    const real au = std::fabs(f.u(i)) + c, av = std::fabs(f.v(i)) + c;
    const real cr = regular ? dt * std::max(au / g.dx(i), av / g.dy(i)) : dt * std::max(au, av) / std::sqrt(g.areap(i));
    keep_largest(cr, i, m.max_cr, m.max_cr_cell);
  }
  for (int* cell : {&m.max_wse_cell, &m.max_u_cell, &m.max_v_cell, &m.max_cr_cell}) *cell = g.file_number(*cell);
  run.hydro.maxima = m;

  if (print == 0) return;
  // The implicit scheme's line: the initialisation leaves no other scheme.
  diag_message(run.diag, "  WSE(" + ff::I(m.max_wse_cell, 6) + ")=" + ff::F(level_of_p(m.max_wse), 9, 4) + ", U(" +
                             ff::I(m.max_u_cell, 6) + ")=" + ff::F(m.max_u, 7, 3) + ", V(" + ff::I(m.max_v_cell, 6) +
                             ")=" + ff::F(m.max_v, 7, 3));
}

}  // namespace xur
