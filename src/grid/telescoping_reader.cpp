#include "grid/telescoping_reader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text_input.h"
#include "grid/grid_record.h"
#include "grid/grid_limits.h"
#include "run/model_run.h"
#include "frame/constants.h"

namespace xur {

namespace {

constexpr int ghost_flag = -99;
constexpr real inactive_depth = -999.0f;

// Side (a face_direction) of each slot, and the other slot of the same side.
constexpr int slot_side[9] = {0, face_north, face_north, face_east, face_east,
                              face_south, face_south, face_west, face_west};
constexpr int other_slot[9] = {0, 2, 1, 4, 3, 6, 5, 8, 7};
// Ghost centre offsets in cell sizes: behind a whole side, and behind the
// half side that the slot stands for.
constexpr real full_dx[9] = {0, 0, 0, 1, 1, 0, 0, -1, -1};
constexpr real full_dy[9] = {0, 1, 1, 0, 0, -1, -1, 0, 0};
constexpr real half_dx[9] = {0, -0.25f, 0.25f, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f};
constexpr real half_dy[9] = {0, 0.75f, 0.75f, 0.25f, -0.25f, -0.75f, -0.75f, -0.25f, 0.25f};

struct tel_record {
  real x = 0, y = 0, dx = 0, dy = 0, depth = 0;
  int slot[9] = {};  // 1..8
  bool active = false;
};

[[noreturn]] void bad_file(diag_state& d, const std::string& file, const std::string& where, const std::string& why) {
  diag_error(d, "Problem reading telescoping file: ", file, "  " + where, "  " + why);
}

std::string record_text(int n) { return "Record: " + std::to_string(n); }

}  // namespace

namespace {

// Records, numbered from 1; entry 0 stands for "no neighbour".
std::vector<tel_record> read_cell_records(diag_state& d, const std::string& file) {
  std::vector<tel_record> rec;
  std::ifstream in = open_text_input(file);
  if (!in) diag_error(d, "Problem reading telescoping file: ", file);
  std::string title;
  if (!std::getline(in, title)) bad_file(d, file, "Line: 1", "The file is empty");
  free_input items(in);
  real unused[3];
  int count = 0;
  if (items.read(unused[0], unused[1], unused[2], count) != read_ok) {
    bad_file(d, file, "Line: 2", "Three reals and the number of cell records expected");
  }
  if (count < 1) bad_file(d, file, "Line: 2", "Number of cell records: " + std::to_string(count));
  // The records are stored as they are read: a count that the file does
  // not back with records costs nothing before the file ends.
  rec.reserve(static_cast<std::size_t>(std::min(count, 65536)) + 1);
  rec.emplace_back();
  for (int n = 1; n <= count; ++n) {
    tel_record& r = rec.emplace_back();
    int id = 0;
    int* sl = r.slot;
    const int status = items.read(id, r.x, r.y, r.dx, r.dy, sl[1], sl[2], sl[3], sl[4], sl[5], sl[6], sl[7],
                                  sl[8], r.depth);
    if (status == read_end) bad_file(d, file, record_text(n), "The file ends before the record");
    if (status != read_ok) bad_file(d, file, record_text(n), "The record cannot be read");
    r.active = std::fabs(r.depth - inactive_depth) >= 1e-15f;
  }
  return rec;
}

// Neighbour slots of active records must name records; inactive records
// are never examined.
void check_neighbour_slots(diag_state& d, const std::string& file, const std::vector<tel_record>& rec) {
  const int nfull = static_cast<int>(rec.size()) - 1;
  for (int n = 1; n <= nfull; ++n) {
    if (!rec[n].active) continue;
    for (int k = 1; k <= 8; ++k) {
      const int m = rec[n].slot[k];
      if (m < 0 || m > nfull) {
        bad_file(d, file, record_text(n),
                 "Neighbor " + std::to_string(m) + " in slot " + std::to_string(k) + " names no record");
      }
    }
  }
}

// One side of an active record: its two slots marked for a ghost cell
// where the side or a half of it is open. The ghost cells it adds.
int mark_open_side(const std::vector<tel_record>& rec, int& a, int& b) {
  const bool a_empty = a == 0, b_empty = b == 0;
  const bool a_active = !a_empty && rec[a].active, b_active = !b_empty && rec[b].active;
  if (a_empty && b_empty) {
    a = ghost_flag;
    return 1;
  }
  if (!a_active && !b_active) {  // one inactive, the other inactive or empty
    a = ghost_flag;
    b = 0;
    return 1;
  }
  if (!a_empty && !a_active && b_active) {
    a = ghost_flag;
    return 1;
  }
  if (a_active && !b_empty && !b_active) {
    b = ghost_flag;
    return 1;
  }
  return 0;
}

// Sides of the active records: a ghost where a side or half side is open.
// Numbers the active cells; the count of ghost cells, counted wide: up to
// four ghost cells per record can pass what an int numbers.
long long mark_open_sides(grid_geometry& g, diag_state& d, const std::string& file, std::vector<tel_record>& rec) {
  const int nfull = static_cast<int>(rec.size()) - 1;
  g.full2active.resize(nfull, 0);
  int ncells = 0;
  long long nghost = 0;
  for (int n = 1; n <= nfull; ++n) {
    tel_record& r = rec[n];
    if (!r.active) continue;
    g.full2active(n) = ++ncells;
    int faces = 0;
    for (int side = 1; side <= 4; ++side) {
      int& a = r.slot[2 * side - 1];
      int& b = r.slot[2 * side];
      nghost += mark_open_side(rec, a, b);
      faces += (a == ghost_flag || (a > 0 && rec[a].active)) ? 1 : 0;
      faces += (b == ghost_flag || (b > 0 && rec[b].active)) ? 1 : 0;
    }
    if (faces > g.nfacemax) {
      bad_file(d, file, record_text(n), "The cell would have " + std::to_string(faces) + " faces; at most 6");
    }
  }
  if (ncells == 0) bad_file(d, file, "Line: 2", "No cell is active");
  g.ncells = ncells;
  return nghost;
}

void size_cell_arrays(grid_geometry& g) {
  const int nd = g.ncellsD, nf = g.nfacemax;
  g.active2full.resize(nd, 0);
  g.ncface.resize(nd, 0);
  g.cell2cell.resize(nf, nd, 0);
  g.face_dir.resize(nf, nd, 0);
  g.zb.resize(nd, 0.0f);
  g.zbk.resize(nf, nd, 0.0f);
  g.x.resize(nd, 0.0f);
  g.y.resize(nd, 0.0f);
  g.dx.resize(nd, 0.0f);
  g.dy.resize(nd, 0.0f);
}

// The ghost cell gc behind slot k of cell c (record r): behind the whole
// side when the side's other slot is open too, else behind the half side.
void place_ghost_cell(grid_geometry& g, const tel_record& r, int c, int k, int gc) {
  g.ncface(gc) = 4;
  g.cell2cell(opposite_face(slot_side[k]), gc) = c;
  g.zb(gc) = g.zb(c);
  if (r.slot[other_slot[k]] < 1) {
    g.x(gc) = r.x + full_dx[k] * r.dx;
    g.y(gc) = r.y + full_dy[k] * r.dy;
    g.dx(gc) = r.dx;
    g.dy(gc) = r.dy;
  } else {
    g.x(gc) = r.x + half_dx[k] * r.dx;
    g.y(gc) = r.y + half_dy[k] * r.dy;
    g.dx(gc) = r.dx / 2.0f;
    g.dy(gc) = r.dy / 2.0f;
  }
}

// The active cells and their faces, slot by slot, with a ghost cell behind
// every open slot; false when the ghost cells do not come to ncellsD.
bool build_cells(grid_geometry& g, const std::vector<tel_record>& rec) {
  const int nfull = static_cast<int>(rec.size()) - 1, nd = g.ncellsD;
  int ghost = g.ncells;
  for (int n = 1; n <= nfull; ++n) {
    const tel_record& r = rec[n];
    if (!r.active) continue;
    const int c = g.full2active(n);
    g.active2full(c) = n;
    g.x(c) = r.x;
    g.y(c) = r.y;
    g.dx(c) = r.dx;
    g.dy(c) = r.dy;
    g.zb(c) = -r.depth;
    int faces = 0;
    for (int k = 1; k <= 8; ++k) {
      const int m = r.slot[k];
      if (m == ghost_flag) {
        const int gc = ++ghost;
        if (gc > nd) break;  // reported by the caller
        ++faces;
        g.cell2cell(faces, c) = gc;
        g.face_dir(faces, c) = slot_side[k];
        place_ghost_cell(g, r, c, k, gc);
      } else if (m >= 1 && rec[m].active) {
        ++faces;
        g.cell2cell(faces, c) = g.full2active(m);
        g.face_dir(faces, c) = slot_side[k];
      }
    }
    g.ncface(c) = faces;
  }
  return ghost == nd;
}

// A cell is invalid when every face leads to a ghost cell (all faces are
// tested, so a cell joined only through its fifth or sixth face is valid).
void refuse_lone_cells(const grid_geometry& g, const grid_settings& s, diag_state& d) {
  const int ncells = g.ncells;
  const real a = s.grid_angle * deg_to_rad;
  for (int c = 1; c <= ncells; ++c) {
    bool alone = true;
    for (int k = 1; k <= g.ncface(c); ++k) alone = alone && g.cell2cell(k, c) > ncells;
    if (!alone) continue;
    const real xg = s.x_origin + g.x(c) * std::cos(a) - g.y(c) * std::sin(a);
    const real yg = s.y_origin + g.x(c) * std::sin(a) + g.y(c) * std::cos(a);
    diag_error(d, "Invalid ocean cell ", "  id=" + ff::I(g.active2full(c), 6),
               "   Coordinates: " + (ff::list() << xg << yg).str());
  }
}

void read_records(model_run& run) {
  grid_geometry& g = run.geometry;
  diag_state& d = run.diag;
  const std::string& file = run.files.telescoping_file;
  g.nfacemax = 6;
  g.nfaceaxis = 4;

  std::vector<tel_record> rec = read_cell_records(d, file);
  g.ncellsfull = static_cast<int>(rec.size()) - 1;
  check_neighbour_slots(d, file, rec);
  const long long nghost = mark_open_sides(g, d, file, rec);
  g.ncellsD = checked_cell_count(d, file, g.ncells + nghost);
  size_cell_arrays(g);
  if (!build_cells(g, rec)) diag_error(d, "Problem reading telescoping file");
  refuse_lone_cells(g, run.grid, d);
}

}  // namespace

void read_telescoping(model_run& run) {
  read_grid_file_guarded(run.diag, run.files.telescoping_file, [&] { read_records(run); });
}

}  // namespace xur
