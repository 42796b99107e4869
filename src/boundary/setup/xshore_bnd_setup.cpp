// Cross-shore boundary set-up: the string must reach along the shore
// normal from one cell to the next, so it needs two cells at least; it is
// turned to start at its deep end (the first cell's bed never higher than
// the last's, only the two end cells deciding), each face staying with its
// cell; its levels and velocities start at zero.

#include <algorithm>
#include <string>

#include "boundary/setup/bnd_type_setup.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

void xshore_bnd_setup(model_run& run, int n) {
  xshore_bnd_record& r = run.bnd.xshore_bnd(n);
  const int nc = r.ncells;
  if (nc < 2) {
    diag_error(run.diag, "Cross-shore boundary string must have at least two cells", "  File: " + trimmed(r.bid_file),
               "  ID: " + std::to_string(r.bid));
  }
  array1<int>& cells = *r.cells;
  array1<int>& faces = *r.faces;
  const array1<real>& zb = run.geometry.zb;
  if (zb(cells(nc)) < zb(cells(1))) {
    std::reverse(cells.begin(), cells.begin() + nc);
    std::reverse(faces.begin(), faces.begin() + nc);
  }
  r.wse_now = array1<real>(nc, 0.0f);
  r.u_now = array1<real>(nc, 0.0f);
  r.v_now = array1<real>(nc, 0.0f);
}

}  // namespace xur
