#include "grid/geometry_cartesian.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"
#include "grid/projection.h"
#include "run/model_run.h"
#include "frame/constants.h"

namespace xur {

namespace {

bool is_x_face(int c) { return c == face_east || c == face_west; }

// The active cell of a ghost cell (the one its way back leads to); an
// active cell is its own.
int owning_cell(const grid_geometry& g, int i) {
  if (i <= g.ncells) return i;
  for (int k = 1; k <= g.nfacemax; ++k) {
    if (g.cell2cell(k, i) >= 1) return g.cell2cell(k, i);
  }
  return 0;
}

[[noreturn]] void face_stop(diag_state& d, const grid_geometry& g, const std::string& what, int i, int k,
                            int n) {
  diag_error(d, what, (ff::list() << "  Cell: " << g.file_number(i)).str(),
             (ff::list() << "  Face: " << k).str(), (ff::list() << "  Neighbor: " << g.file_number(n)).str());
}

// "DATUM, SYSTEM, ZONE zzzz, UNITS" and "DATUM, UNITS", each in double quotes.
void projection_texts(const proj_record& p, std::array<std::string, 2>& text) {
  text[0] = "\"" + hdatum_name(p.hdatum) + ", " + hsystem_name(p.hsystem) + ", ZONE " + ff::I(p.hzone, 4) +
            ", " + hunits_name(p.hunits) + "\"";
  text[1] = "\"" + vdatum_name(p.vdatum) + ", " + vunits_name(p.vunits) + "\"";
}

}  // namespace

void area_statistics(grid_geometry& g) {
  const int nc = g.ncells;
  if (nc >= 1) {
    real sum = 0.0f;
    g.area_min = g.area_max = g.areap(1);
    for (int i = 1; i <= nc; ++i) {
      sum += g.areap(i);
      g.area_min = std::min(g.area_min, g.areap(i));
      g.area_max = std::max(g.area_max, g.areap(i));
    }
    g.area_mean = sum / static_cast<real>(nc);
  }
}

namespace {

// Areas, ghost cells included. Sizes near the float limit give an infinite
// area, which is no area at all; sizes of zero or less stop at the face
// lengths.
void cell_areas(grid_geometry& g, diag_state& d, const std::string& file) {
  const int nd = g.ncellsD;
  g.areap.resize(nd);
  for (int i = 1; i <= nd; ++i) {
    g.areap(i) = g.dx(i) * g.dy(i);
    if (std::isinf(g.areap(i))) {
      diag_error(d, "Cell area is not finite", (ff::list() << "  Cell: " << g.file_number(owning_cell(g, i))).str(),
                 "  File: " + file);
    }
  }
}

// Backward faces: the slot of the neighbour's face that leads back. A
// ghost cell's way back is the opposite direction code.
void backward_faces(grid_geometry& g, diag_state& d, const std::string& file) {
  const int nc = g.ncells, nd = g.ncellsD;
  g.face_back.resize(g.nfacemax, nd, 0);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i), c = g.face_dir(k, i);
      if (n > nc && n <= nd) {
        if (c >= 1 && c <= 4) g.face_back(k, i) = opposite_face(c);
      } else if (n >= 1 && n <= nc) {
        for (int l = 1; l <= g.ncface(n); ++l) {
          if (g.cell2cell(l, n) == i) g.face_back(k, i) = l;
        }
      }
      if (g.face_back(k, i) == 0) {
        diag_error(d, "Problem in calculating backwards cell to cell connectivity",
                   (ff::list() << "  Cell: " << g.file_number(i)).str(),
                   (ff::list() << "  Neighbor: " << g.file_number(n)).str(), "  File: " + file);
      }
    }
  }
}

// Face lengths, the shorter of the two cells' sides along the face, and
// centre distances.
void face_lengths_and_distances(grid_geometry& g, diag_state& d) {
  const int nc = g.ncells, nd = g.ncellsD, nf = g.nfacemax;
  g.ds.resize(nf, nd, 0.0f);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i), c = g.face_dir(k, i);
      if (c == face_north || c == face_south) {
        g.ds(k, i) = std::min(g.dx(i), g.dx(n));
      } else if (c == face_east || c == face_west) {
        g.ds(k, i) = std::min(g.dy(i), g.dy(n));
      }
      if (g.ds(k, i) < 1e-20f) face_stop(d, g, "Problem in calculating cell face length at: ", i, k, n);
    }
  }
  g.dcc.resize(nf, nd, 0.0f);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      const real ddx = g.x(i) - g.x(n), ddy = g.y(i) - g.y(n);
      g.dcc(k, i) = std::sqrt(ddx * ddx + ddy * ddy);
    }
  }
}

// Joint cells: active neighbours whose sizes along the common face differ
// by more than 20 %. The ratio is a 32-bit quotient compared with the
// 32-bit limits. 1 marks a joint cell.
array1<int> mark_joint_cells(const grid_geometry& g) {
  const int nc = g.ncells;
  const double upper = static_cast<double>(1.2f), lower = static_cast<double>(0.8f);
  array1<int> joint(g.ncellsD, 0);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      if (n > nc) continue;
      const real ratio = is_x_face(g.face_dir(k, i)) ? g.dy(i) / g.dy(n) : g.dx(i) / g.dx(n);
      const double r = static_cast<double>(ratio);
      if (r > upper || r < lower) joint(i) = joint(n) = 1;
    }
  }
  return joint;
}

// The lists of simple and joint cells, in ascending order.
void list_simple_and_joint_cells(grid_geometry& g, diag_state& d, const array1<int>& joint) {
  const int nc = g.ncells;
  int njoint = 0;
  for (int i = 1; i <= nc; ++i) njoint += joint(i) == 1 ? 1 : 0;
  g.ncelljoint = njoint;
  g.ncellsimple = nc - njoint;

  g.simple_cells.resize(g.ncellsimple);
  g.joint_cells.resize(g.ncelljoint);
  int nsimple = 0;
  njoint = 0;
  for (int i = 1; i <= nc; ++i) {
    if (joint(i) == 1) {
      if (njoint < g.joint_cells.size()) g.joint_cells(njoint + 1) = i;
      ++njoint;
    } else {
      if (nsimple < g.simple_cells.size()) g.simple_cells(nsimple + 1) = i;
      ++nsimple;
    }
  }
  if (nsimple + njoint != nc || nsimple != g.ncellsimple || njoint != g.ncelljoint) {
    g.ncellsimple = nsimple;
    g.ncelljoint = njoint;
    diag_error(d, "Problem simple and joint cells", (ff::list() << "  Simple cells: " << nsimple).str(),
               (ff::list() << "  Joint cells: " << njoint).str(), (ff::list() << "  Total cells: " << nc).str());
  }
}

// Owned faces: each face once, by the first of its two cells to come in
// ascending order; a face towards a ghost cell by its active cell.
void owned_faces(grid_geometry& g) {
  const int nc = g.ncells, nd = g.ncellsD, nf = g.nfacemax;
  array2<int> unowned(nf, nd, 1);
  g.nface_own.resize(nd, 0);
  g.nface_own_x.resize(nd, 0);
  g.nface_own_y.resize(nd, 0);
  g.face_own.resize(nf, nd, 0);
  g.face_own_x.resize(g.nfaceaxis, nd, 0);
  g.face_own_y.resize(g.nfaceaxis, nd, 0);
  for (int i = 1; i <= nc; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      if (unowned(k, i) != 1) continue;
      unowned(k, i) = 0;
      unowned(g.face_back(k, i), g.cell2cell(k, i)) = 0;
      g.face_own(++g.nface_own(i), i) = k;
      if (is_x_face(g.face_dir(k, i))) {
        g.face_own_x(++g.nface_own_x(i), i) = k;
      } else {
        g.face_own_y(++g.nface_own_y(i), i) = k;
      }
    }
  }
}

// Outward normals, normal distances between the centres and the vectors
// from the centre to the face.
void face_normals(grid_geometry& g, diag_state& d) {
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      switch (g.face_dir(k, i)) {
        case face_north:
          g.fnx(k, i) = 0.0f;
          g.fny(k, i) = 1.0f;
          g.dn(k, i) = std::fabs(g.y(n) - g.y(i));
          g.rx(k, i) = g.x(n) - g.x(i);
          g.ry(k, i) = 0.5f * g.dy(i);
          break;
        case face_east:
          g.fnx(k, i) = 1.0f;
          g.fny(k, i) = 0.0f;
          g.dn(k, i) = std::fabs(g.x(n) - g.x(i));
          g.rx(k, i) = 0.5f * g.dx(i);
          g.ry(k, i) = g.y(n) - g.y(i);
          break;
        case face_south:
          g.fnx(k, i) = 0.0f;
          g.fny(k, i) = -1.0f;
          g.dn(k, i) = std::fabs(g.y(n) - g.y(i));
          g.rx(k, i) = g.x(n) - g.x(i);
          g.ry(k, i) = -0.5f * g.dy(i);
          break;
        default:  // west; other codes stopped at the face lengths
          g.fnx(k, i) = -1.0f;
          g.fny(k, i) = 0.0f;
          g.dn(k, i) = std::fabs(g.x(n) - g.x(i));
          g.rx(k, i) = -0.5f * g.dx(i);
          g.ry(k, i) = g.y(n) - g.y(i);
          break;
      }
      // Centres that coincide along the normal (or are no numbers) leave no
      // distance to divide the face length by.
      if (!(g.dn(k, i) > 0.0f)) face_stop(d, g, "Problem in calculating cell face distance at: ", i, k, n);
    }
  }
}

// The normal and tangential parts of the centre-to-face vectors, and the
// face length and distance along each axis.
void face_vector_parts(grid_geometry& g) {
  for (int i = 1; i <= g.ncells; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      g.rny(k, i) = std::fabs(g.ry(k, i)) * g.fny(k, i);
      g.rnx(k, i) = std::fabs(g.rx(k, i)) * g.fnx(k, i);
      g.dnx(k, i) = g.fnx(k, i) * g.dn(k, i);
      g.dny(k, i) = g.fny(k, i) * g.dn(k, i);
      g.dsx(k, i) = g.fnx(k, i) * g.ds(k, i);
      g.dsy(k, i) = g.fny(k, i) * g.ds(k, i);
      g.dsxy(k, i) = g.ds(k, i) / g.dn(k, i);
      g.rpy(k, i) = g.ry(k, i) - g.rny(k, i);
      g.rpx(k, i) = g.rx(k, i) - g.rnx(k, i);
    }
  }
}

// Centres in the grid's projection: rotated by the stored angle about the
// grid's origin, then moved to it.
void global_centres(grid_geometry& g, const grid_settings& s) {
  const int nd = g.ncellsD;
  const real a = s.grid_angle * deg_to_rad;
  const real ca = std::cos(a), sa = std::sin(a);
  g.x_global.resize(nd);
  g.y_global.resize(nd);
  for (int i = 1; i <= nd; ++i) {
    g.x_global(i) = s.x_origin + g.x(i) * ca - g.y(i) * sa;
    g.y_global(i) = s.y_origin + g.x(i) * sa + g.y(i) * ca;
  }
}

}  // namespace

void geometry_cartesian(model_run& run) {
  grid_geometry& g = run.geometry;
  const grid_settings& s = run.grid;
  diag_state& d = run.diag;
  if (s.grid_proj.hunits != proj_code::meters) diag_error(d, "Input horizontal units must be meters");
  const std::string& file = s.grid_type == grid_telescoping ? run.files.telescoping_file : run.files.grid_file;

  cell_areas(g, d, file);
  area_statistics(g);  // over the active cells
  backward_faces(g, d, file);
  face_lengths_and_distances(g, d);
  list_simple_and_joint_cells(g, d, mark_joint_cells(g));
  owned_faces(g);
  for (auto* a : {&g.fnx, &g.fny, &g.dn, &g.rx, &g.ry, &g.rpx, &g.rpy, &g.rnx, &g.rny, &g.dnx, &g.dny, &g.dsx,
                  &g.dsy, &g.dsxy}) {
    a->resize(g.nfacemax, g.ncellsD, 0.0f);
  }
  face_normals(g, d);
  face_vector_parts(g);
  global_centres(g, s);
  projection_texts(s.grid_proj, g.grid_proj_text);

  g.zby.resize(g.ncellsD, 0.0f);
  g.zbx.resize(g.ncellsD, 0.0f);
}

}  // namespace xur
