// The state of one cell and size class behind a suspicious bed change:
// sediment, equation, flow and (in runs with waves) wave values, one
// labelled list-directed line each, on the console and then in the
// diagnostic file.

#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "sediment/transport/sed_step_services.h"

namespace xur {

namespace {

// A field that is not allocated, or is too short for the cell, reads as 0, so the dump works in
// runs that lack some of the fields. A printed 0 can therefore also mean that the field does not
// exist.
real at(const array1<real>& a, int i) { return a.size() >= i ? a(i) : 0.0f; }
real at(const array2<real>& a, int i, int k) { return a.size1() >= i && a.size2() >= k ? a(i, k) : 0.0f; }

std::string labelled(const char* label, real value) { return ff::list() << label << value; }

}  // namespace

void sed_debug_dump(model_run& run, int i, int ks) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const sed_conc_state& c = run.sediment.conc;
  const sed_bed_state& b = run.sediment.bed;
  const wave_on_flow& w = run.coupling.waves;
  // The dump names the cell by its file number, while the values themselves are looked up with the
  // active index i.
  const int id = g.file_number(i);
  // The overloads of at take one or two indices, so the same size test is written out here for the
  // layered fractions.
  const real pbk = b.pbk.size1() >= i && b.pbk.size2() >= ks ? b.pbk(i, ks, 1) : 0.0f;
  message_lines lines = {"",
                         ff::list() << "id=" << id << "ks=" << ks,
                         labelled("Ctk1(i,ks) ", at(c.Ctk1, i, ks)),
                         labelled("Ctk(i,ks) ", at(c.Ctk, i, ks)),
                         labelled("Ctkstar(i,ks) ", at(c.Ctkstar, i, ks)),
                         labelled("CtstarP(i,ks) ", at(c.CtstarP, i, ks)),
                         labelled("pbk(i,ks,1) ", pbk),
                         labelled("Sb(i,ks) ", at(c.Sb, i, ks)),
                         labelled("alphat(i)", at(c.alphat, i)),
                         labelled("su(i) ", at(f.su, i)),
                         labelled("sp(i) ", at(f.sp, i)),
                         labelled("h(i) ", at(f.h, i)),
                         labelled("eta(i) ", at(f.eta, i)),
                         labelled("zb(i) ", at(g.zb, i)),
                         labelled("dzb(i) ", at(b.dzb, i)),
                         labelled("uv(i) ", at(f.uv, i)),
                         labelled("u(i) ", at(f.u, i)),
                         labelled("v(i) ", at(f.v, i))};
  // Without waves on the flow grid these lines are left out rather than printed as zeros.
  if (waves_on_flow_grid(run.control.run_mode)) {
    for (std::string line : {labelled("Whgt(i) ", at(w.Whgt, i)), labelled("Worb(i) ", at(w.Worb, i)),
                             labelled("Worbrep(i) ", at(w.Worbrep, i)), labelled("Wang(i) ", at(w.Wang, i)),
                             labelled("Wper(i) ", at(w.Wper, i)), labelled("Wlen(i) ", at(w.Wlen, i))}) {
      lines.push_back(line);
    }
  }
  // The lines are gathered first and written in one call, which keeps the values of a cell
  // together.
  diag_write_block(run.diag, lines);
}

void sed_large_bed_changes(model_run& run) {
  const flow_state& f = run.flow;
  const array1<real>& dzb = run.sediment.bed.dzb;
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    // The change counts in either direction and must exceed half the depth: at h = 2 m a dzb of
    // -1.2 m is reported, one of exactly 1 m is not. Dry cells are passed over.
    if (f.iwet(i) == 1 && std::fabs(dzb(i)) > 0.5f * f.h(i)) {
      diag_warning(run.diag, "Large bed change");
      // Only class 1 is dumped, because dzb belongs to the cell and not to a class; the class
      // values shown need not be those behind the change.
      sed_debug_dump(run, i, 1);
    }
  }
}

}  // namespace xur
