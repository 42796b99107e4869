#pragma once
// The grid module's data: its settings from the cards and the grid record
// that every part of the flow model reads.
//
// The record is filled in three stages: grid_default sets the counts, the
// reader of the chosen grid kind sets the counts, connectivity, coordinates
// and bed, then the geometry routine of that kind fills the rest. From then
// on it is read-only, except zb, zbx, zby and zbk, which follow the bed.
//
// Numbering: active cells 1 to ncells, ghost cells (one behind each open
// face) ncells + 1 to ncellsD; every per-cell array has ncellsD entries and
// every per-face array is nfacemax by ncellsD, indexed (face slot, cell).
// Face direction codes of Cartesian and telescoping grids, in the grid's own
// frame: 1 north (+y), 2 east (+x), 3 south (-y), 4 west (-x) (face_direction).

#include <array>
#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "grid/projection.h"

namespace xur {

// Face direction codes of Cartesian and telescoping cells, in the grid's own
// frame. Per-face arrays of these grids keep this slot order.
enum face_direction : int {
  face_north = 1,  // +y
  face_east = 2,   // +x
  face_south = 3,  // -y
  face_west = 4,   // -x
};

// The direction of the face across the cell: north and south, east and west.
constexpr int opposite_face(int c) { return c > 2 ? c - 2 : c + 2; }

// The kinds of grid (grid_type).
enum grid_type_code : int {
  grid_cartesian = 0,    // a Cartesian grid file
  grid_telescoping = 1,  // a telescoping grid
  grid_mesh = 2,         // an unstructured mesh (.2dm)
};

struct grid_settings {
  int grid_type = grid_cartesian;
  bool telescoping_named = false;  // a card named the telescoping file: it must exist
  // The grid and telescoping file names live in run_files.
  std::string depth_dataset_path;  // bathymetry dataset inside the grid file
  std::string depth_dataset_file;  // the file BATHYMETRY_DATASET named, beside the card file: never read
  std::string cell_types_path;     // group of the cell types inside the grid file
  real grid_angle = 0.0f;          // degrees: 360 minus the GRID_ANGLE card value
  real x_origin = 0.0f, y_origin = 0.0f;  // metres, in grid_proj
  real avg_lat = 0.0f;             // degrees
  int grid_mod_number = 0;
  int ni = 0, nj = 0;  // columns and rows of a Cartesian grid, set by its reader
  std::string cell_lat_file, cell_lat_path;
  std::string cell_lon_file, cell_lon_path;  // read from the cards, used by nothing (the set-up says so)
  proj_record grid_proj;  // every input coordinate is converted into it
  array1<int> face_opposite;  // opposite of face direction code c: (3, 4, 1, 2)
  array1<real> face_sign;     // outward sign of direction code c: (+1, +1, -1, -1)
};

struct grid_geometry {
  // Counts.
  int ncellsfull = 0;   // cells of the grid file, inactive ones included
  int ncells = 0;       // active cells
  int ncellsD = 0;      // active and ghost cells
  int nnodes = 0;       // mesh nodes
  int ncellsimple = 0;  // cells that are not joint cells (meshes: E4R lines)
  int ncelljoint = 0;   // joint cells of a telescoping grid (meshes: E5J lines)
  int ncellpoly = 0;    // > 0: unstructured mesh
  int nfacemax = 4;     // first extent of every per-face array
  int nfaceaxis = 2;    // most faces of one cell along one axis
  int ncellmax = 4;     // most cells at one node (first extent of node2cell)
  int nextstencil = 0;  // capacity of a mesh cell's extended stencil

  // Per cell (ncellsD entries unless stated).
  array1<int> ncface;
  array1<real> x, y;                // centre: grid frame before rotation, or mesh coordinates
  array1<real> x_global, y_global;  // centre in grid_proj (a mesh's x and y, which lie in it already)
  array1<real> dx, dy;              // Cartesian and telescoping: cell size
  array1<real> areap;
  array1<real> zb, zbx, zby;        // bed elevation (positive up) and its slopes
  array1<int> cell_i, cell_j;       // Cartesian: column and row in the grid file
  array1<int> active2full;          // grid-file number of each active cell (none on a mesh: file_number)
  array1<int> full2active;          // per grid-file cell: its active cell, 0 for none (none on a mesh: active_cell)
  array1<int> cell_types;           // per grid-file cell (Cartesian grids)
  array1<int> simple_cells;         // ncellsimple entries, ascending
  array1<int> joint_cells;          // ncelljoint entries, ascending
  array1<int> nface_own, nface_own_x, nface_own_y;
  array1<int> ncell_ext;            // meshes

  // Per face (nfacemax by ncellsD unless stated).
  array2<int> cell2cell;  // cell behind the face: active (<= ncells) or ghost
  array2<int> face_back;  // slot of that cell's face leading back
  array2<int> face_dir;   // Cartesian and telescoping: direction code, 0 for ghost cells
  array2<int> cell2node;  // meshes: nodes in file order; face k runs from node k to k + 1
  array2<real> ds, fnx, fny, dsx, dsy, dn, dnx, dny, dsxy, dcc;
  array2<real> rx, ry, rnx, rny, rpx, rpy;
  array2<real> zbk;                   // bed elevation at the face
  array2<int> face_own;               // faces owned by the cell, ascending
  array2<int> face_own_x, face_own_y;  // nfaceaxis by ncellsD
  array2<int> cell_ext;               // meshes: nextstencil by ncellsD

  // Nodes (meshes only).
  array1<real> node_x, node_y, node_z;
  array2<int> node2cell;  // ncellmax by nnodes, ascending cell numbers
  array1<int> nncell;

  // Set by the geometry routines.
  real area_mean = 0.0f, area_min = 0.0f, area_max = 0.0f;  // over the active cells
  std::array<std::string, 2> grid_proj_text;  // horizontal and vertical system in words

  // One numbering of cells for every grid kind: what messages, the card
  // file's cell lists, observation cells and structures name a cell by.
  // Cartesian and telescoping grids keep the maps of their readers. A mesh
  // keeps none (its grid-file values are nodes: ncellsfull = nnodes): the
  // mesh reader takes element k of the .2dm file as active cell k (the
  // file's element numbers run 1 to the number of elements, each once, or
  // the file is refused), so an element's grid-file number is its own.
  //
  // The grid-file number of a cell; ghost cells and numbers outside the
  // grid have none: 0.
  int file_number(int cell) const {
    if (active2full.empty()) return cell >= 1 && cell <= ncells ? cell : 0;
    return cell >= 1 && cell <= active2full.size() ? active2full(cell) : 0;
  }
  // The active cell of grid-file number k; 0 for an inactive cell and for
  // a number outside 1 to file_cell_count().
  int active_cell(int k) const {
    if (full2active.empty()) return k >= 1 && k <= ncells ? k : 0;
    return k >= 1 && k <= full2active.size() ? full2active(k) : 0;
  }
  // How far grid-file cell numbers run: the cells of the grid file
  // (inactive ones included), or the elements of a mesh.
  int file_cell_count() const {
    if (full2active.empty()) return ncells;
    return ncellsfull < full2active.size() ? ncellsfull : full2active.size();
  }
};

// The grid kind as the geometry tells it, once the grid is read: every
// routine asks these rather than testing the counts or the card's grid
// type for itself. An unstructured mesh has polygon cells only.
inline bool grid_is_mesh(const grid_geometry& g) { return g.ncellpoly > 0; }
// A Cartesian grid without the joint cells of a telescoping refinement.
inline bool grid_is_plain_cartesian(const grid_geometry& g) { return g.ncelljoint == 0 && g.ncellpoly == 0; }

}  // namespace xur
