/*
 * Prints the state of one cell as blocks of text lines for the diagnostic output. diag_dump_cell
 * is the entry: it has each block built as a message_lines value and hands it to diag_write_block
 * before the next one is built, so a block already written does not depend on the later ones. The
 * header and flow blocks are always written, the others by equation code or by the presence of
 * wave fields. Below the header, lines come in pairs, a label and then its values in the label's
 * order. Nearly all array reads pass through the at overloads, which check the indices first.
 */
#include "run/cell_dump.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A dump is written when something has already gone wrong, so it reads
// defensively: an element that does not exist (a neighbour number outside
// the cells, a field not allocated) shows as the null value, or 0 for a
// flag, instead of reading past an array.
constexpr real missing = -999.0f;

// Indices are 1-based, and the test comes before the read, so an index of 0 or size + 1 gives
// none. T is deduced from both the array and none, so none must have exactly the element type:
// missing for real fields, a plain 0 for int ones.
template <class T>
T at(const array1<T>& a, int i, T none) {
  return i >= 1 && i <= a.size() ? a(i) : none;
}
// Each index is held to its own dimension. A check of the combined position alone would let a
// first index that is too large land on an element of the next column.
template <class T>
T at(const array2<T>& a, int i, int j, T none) {
  return i >= 1 && i <= a.size1() && j >= 1 && j <= a.size2() ? a(i, j) : none;
}
// The same rule with three indices; the bed fractions pbk are read through this form.
template <class T>
T at(const array3<T>& a, int i, int j, int k, T none) {
  return i >= 1 && i <= a.size1() && j >= 1 && j <= a.size2() && k >= 1 && k <= a.size3()
             ? a(i, j, k)
             : none;
}

// One free-format label line: a blank and the label.
std::string label(const char* text) { return (ff::list() << text).str(); }

// One output line from a braced list of values. The braces refuse a narrowing conversion from int
// variables, so flags and cell numbers go through ints instead.
std::string reals(std::initializer_list<real> values) {
  ff::list l;
  for (real v : values) l << v;
  return l.str();
}

std::string ints(std::initializer_list<int> values) {
  ff::list l;
  for (int v : values) l << v;
  return l.str();
}

// The text for a failed equation, or nullptr for a code without one; header tests for the null and
// then leaves the line out. A new equation code needs its own case here to be named in the dump.
const char* equation_line(int equation) {
  switch (equation) {
    case eq_pressure: return "ERROR in solving the pressure equation";
    case eq_u: return "ERROR in solving the U-momentum equation";
    case eq_v: return "ERROR in solving the V-momentum equation";
    case eq_sediment: return "ERROR in solving the sediment transport equation";
    case eq_salinity: return "ERROR in solving the salinity transport equation";
    default: return nullptr;
  }
}

// Builds the lines that identify the cell. The first is formatted from a list without items, and
// the equation line is present only when equation_line knows the code.
message_lines header(const model_run& run, int i, int equation) {
  const grid_geometry& g = run.geometry;
  message_lines out;
  out.push_back((ff::list()).str());
  if (const char* line = equation_line(equation)) out.push_back(label(line));
  out.push_back((ff::list() << "Iteration:" << run.clock.iteration).str());
  // The grid-file number names the cell as the modeller knows it.
  const int id = g.file_number(i);
  out.push_back((ff::list() << "Cell ID:" << id).str());
  // Cartesian grids report x_global and y_global together with the cell's i and j indices; other
  // grid types report x and y and have no index line.
  if (run.grid.grid_type == grid_cartesian) {
    out.push_back((ff::list() << "Global Coordinates: " << at(g.x_global, i, missing)
                              << at(g.y_global, i, missing))
                      .str());
    out.push_back((ff::list() << " i: " << at(g.cell_i, i, 0) << ", j: " << at(g.cell_j, i, 0)).str());
  } else {
    out.push_back(
        (ff::list() << "Global Coordinates: " << at(g.x, i, missing) << at(g.y, i, missing)).str());
  }
  return out;
}

// Collects the flow values of cell i, its neighbours and its faces. The lambdas below share nf, so
// their lines all have the same number of entries, and entry k belongs to the same face k in each
// of them.
message_lines flow_block(const model_run& run, int i) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  const friction_state& fr = run.hydro.friction;
  // The direct reads cell2cell(k, i) below rely on this bound for k. A cell outside ncface gives 0
  // and so no entries at all; a corrupt face count of 50 with room for 6 is cut to 6.
  const int nf = std::clamp(at(g.ncface, i, 0), 0, g.cell2cell.size1());

  // One line of a cell field over the neighbours, or of a face field over
  // the faces of the cell.
  auto over_neighbours = [&](const array1<real>& a) {
    // Looked up in two steps: face k gives a neighbour number, and that number indexes the field.
    // A neighbour number outside the field shows as -999 and keeps its place in the line.
    ff::list l;
    for (int k = 1; k <= nf; ++k) l << at(a, g.cell2cell(k, i), missing);
    return l.str();
  };
  // Face fields are indexed (face, cell), the reverse of the (cell, class) order of the sediment
  // arrays.
  auto over_faces = [&](const array2<real>& a) {
    ff::list l;
    for (int k = 1; k <= nf; ++k) l << at(a, k, i, missing);
    return l.str();
  };
  // Filled in one pass so that number and flag line up. The neighbour number is printed as stored,
  // even when it is out of range; its flag is then 0, which looks the same as a stored 0.
  ff::list neighbours, neighbour_wet;
  for (int k = 1; k <= nf; ++k) {
    const int n = g.cell2cell(k, i);
    neighbours << n;
    neighbour_wet << at(f.iwet, n, 0);
  }

  const real p = at(f.p, i, missing);
  return {
      label("iwet(i),iwet1(i)"),
      ints({at(f.iwet, i, 0), at(f.iwet1, i, 0)}),
      label("u(i),v(i),uv(i),u1(i),v1(i)"),
      reals({at(f.u, i, missing), at(f.v, i, missing), at(f.uv, i, missing), at(f.u1, i, missing),
             at(f.v1, i, missing)}),
      label("zb(i),p(i)*gravinv,pp(i),h(i),h1(i)"),
      reals({at(g.zb, i, missing), level_of_p(p), at(f.pp, i, missing), at(f.h, i, missing),
             at(f.h1, i, missing)}),
      label("cell2cell(1:ncface(i),i)"),
      neighbours.str(),
      label("iwet(cell2cell(1:ncface(i),i))"),
      neighbour_wet.str(),
      label("pp(cell2cell(1:ncface(i),i)"),
      over_neighbours(f.pp),
      label("h(cell2cell(1:ncface(i),i)"),
      over_neighbours(f.h),
      label("p(cell2cell(1:ncface(i),i)"),
      over_neighbours(f.p),
      label("(flux(k,i),k=1,ncface(i))"),
      over_faces(f.flux),
      label("(acoef(k,i),k=1,ncface(i))"),
      over_faces(f.acoef),
      label("(hk(k,i),k=1,ncface(i))"),
      over_faces(f.hk),
      label("(dsxy(k,i),k=1,ncface(i))"),
      over_faces(g.dsxy),
      label("(visk(k,i),k=1,ncface(i))"),
      over_faces(f.visk),
      label("su(i),sp(i)"),
      reals({at(f.su, i, missing), at(f.sp, i, missing)}),
      label("cfrict(i)"),
      reals({at(fr.cfrict, i, missing)}),
      label("vis(i),uelwc(i)"),
      reals({at(f.vis, i, missing), at(fr.uelwc, i, missing)}),
      label("dpx(i),dpy(i)"),
      reals({at(f.dpx, i, missing), at(f.dpy, i, missing)}),
      label("dppx(i),dppy(i)"),
      reals({at(f.dppx, i, missing), at(f.dppy, i, missing)}),
      label("dux(i),duy(i),dvx(i),dvy(i)"),
      reals({at(f.dux, i, missing), at(f.duy, i, missing), at(f.dvx, i, missing),
             at(f.dvy, i, missing)}),
  };
}

// Collects the sediment values of cell i, in a short form for a single grain size and otherwise
// with one entry per size class.
message_lines sediment_block(const model_run& run, int i) {
  const int nsed = run.sediment.settings.nsed;
  const sed_bed_state& bed = run.sediment.bed;
  const sed_conc_state& c = run.sediment.conc;
  const array1<real>& ws = run.sediment.classes.wsfall;

  // One line over the classes of a (cell, class) array. A class the array does not hold shows as
  // -999, so the line still has nsed entries.
  auto over_classes = [&](const array2<real>& a) {
    ff::list l;
    for (int ks = 1; ks <= nsed; ++ks) l << at(a, i, ks, missing);
    return l.str();
  };

  // With a single size only class 1 is reported, and the bed fractions, bed diameters and rsk are
  // left out.
  if (run.sediment.settings.single_size) {
    return {
        label("alphat(i),dzb(i)"),
        reals({at(c.alphat, i, missing), at(bed.dzb, i, missing)}),
        label("wsfall(1),varsigma(i,1),Sb(i,1)"),
        reals({at(ws, 1, missing), at(c.varsigma, i, 1, missing), at(c.Sb, i, 1, missing)}),
        label("btk(i,1),btk1(i,1)"),
        reals({at(c.btk, i, 1, missing), at(c.btk1, i, 1, missing)}),
        label("CtstarP(i,1),Ctkstar(i,1)"),
        reals({at(c.CtstarP, i, 1, missing), at(c.Ctkstar, i, 1, missing)}),
        label("Ctk(i,1),Ctk1(i,1)"),
        reals({at(c.Ctk, i, 1, missing), at(c.Ctk1, i, 1, missing)}),
    };
  }

  // wsfall has no cell index and pbk has a third index, held at 1 here, so over_classes cannot
  // read them; pbk1 is gathered in the same loop.
  ff::list fall, bed_now, bed_before;
  for (int ks = 1; ks <= nsed; ++ks) {
    fall << at(ws, ks, missing);
    bed_now << at(bed.pbk, i, ks, 1, missing);
    bed_before << at(bed.pbk1, i, ks, missing);
  }
  return {
      label("alphat(i),dzb(i)"),
      reals({at(c.alphat, i, missing), at(bed.dzb, i, missing)}),
      label("(dzbk(i,ks),ks=1,nsed)"),
      over_classes(bed.dzbk),
      label("(wsfall(ks),ks=1,nsed)"),
      fall.str(),
      label("(Sb(i,ks),ks=1,nsed)"),
      over_classes(c.Sb),
      label("(varsigma(i,ks),ks=1,nsed)"),
      over_classes(c.varsigma),
      label("(CtstarP(i,ks),ks=1,nsed)"),
      over_classes(c.CtstarP),
      label("(btk(i,ks),ks=1,nsed)"),
      over_classes(c.btk),
      label("(btk1(i,ks),ks=1,nsed)"),
      over_classes(c.btk1),
      label("(Ctk(i,ks),ks=1,nsed)"),
      over_classes(c.Ctk),
      label("(Ctk1(i,ks),ks=1,nsed)"),
      over_classes(c.Ctk1),
      label("(pbk(i,ks,1),ks=1,nsed)"),
      bed_now.str(),
      label("(pbk1(i,ks),ks=1,nsed)"),
      bed_before.str(),
      label("db(i,1),db1(i,1)"),
      reals({at(bed.db, i, 1, missing), at(bed.db1, i, 1, missing)}),
      label("(rsk(i,ks),ks=1,nsed)"),
      over_classes(c.rsk),
  };
}

// Run modes from 3 on have wave fields on the flow grid, except where
// they were never set up (constant waves of the sediment cards).
bool wave_fields_exist(const model_run& run) {
  const wave_on_flow& w = run.coupling.waves;
  if (!waves_on_flow_grid(run.control.run_mode)) return false;
  // One empty array among these seven is enough to drop the whole wave block. The fields us and vs
  // are not tested because they belong to the flow state, where at covers a missing one.
  for (const array1<real>* a : {&w.Whgt, &w.Wper, &w.Wlen, &w.wavestrx, &w.wavestry, &w.Worb,
                                &w.Worbrep}) {
    if (a->empty()) return false;
  }
  return true;
}

// Reads from two places: the wave fields from the coupling state, us and vs from the flow state.
message_lines wave_block(const model_run& run, int i) {
  const wave_on_flow& w = run.coupling.waves;
  const flow_state& f = run.flow;
  return {
      label("Whgt(i),Wper(i),Wlen(i)"),
      reals({at(w.Whgt, i, missing), at(w.Wper, i, missing), at(w.Wlen, i, missing)}),
      label("wavestrx(i),wavestry(i)"),
      reals({at(w.wavestrx, i, missing), at(w.wavestry, i, missing)}),
      label("Worb(i),Worbrep(i)"),
      reals({at(w.Worb, i, missing), at(w.Worbrep, i, missing)}),
      label("us(i),vs(i)"),
      reals({at(f.us, i, missing), at(f.vs, i, missing)}),
  };
}

}  // namespace

// Writes the blocks in a fixed order, general before specific, and then returns to the caller,
// which decides how the run goes on.
void diag_dump_cell(model_run& run, int cell, int equation) {
  diag_state& d = run.diag;
  diag_write_block(d, header(run, cell, equation));
  diag_write_block(d, flow_block(run, cell));
  if (equation == eq_sediment) diag_write_block(d, sediment_block(run, cell));
  if (wave_fields_exist(run)) diag_write_block(d, wave_block(run, cell));
  // The dump leaves the file closed, whoever opened it, so that everything
  // written so far is on disk. A holder keeps its hold: its later lines
  // are appended by opening the file again.
  if (d.held.is_open()) d.held.close();
}

}  // namespace xur
