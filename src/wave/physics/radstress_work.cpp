#include "wave/physics/radstress_work.h"

#include "run/model_run.h"

namespace xur {

void start_radstress_pass(model_run& run) {
  radstress_work& w = run.radstress_work;
  const int ni = run.wave.grid.ni;
  const int nj = run.wave.grid.nj;
  // Resizing to the same number of cells reuses the storage, also when ni
  // and nj swap between orientations.
  w.sxx.resize(ni, nj);
  w.sxy.resize(ni, nj);
  w.syy.resize(ni, nj);
  for (array2<real>* f : {&w.roller_celerity, &w.dsxx_dx, &w.dsxy_dx, &w.dsxy_dy, &w.dsyy_dy}) f->resize(ni, nj);
  const bool same_grid = w.eflux_x.size1() == ni && w.eflux_x.size2() == nj;
  if (run.wave.pass.view_pass < 2 || !same_grid) {
    w.eflux_x.resize(ni, nj);
    w.eflux_y.resize(ni, nj);
  }
}

}  // namespace xur
