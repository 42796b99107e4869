#pragma once
// The grid of a parent run of this model, as far as nesting needs it: per
// cell its centre and size in the parent's grid frame (relative to its
// origin, unrotated), its neighbours with the side each lies on (1 north,
// 2 east, 3 south, 4 west) and whether it is active. Cells are numbered as
// in the file, from 1.
//
// Telescoping grid file (text, blanks or commas between values):
//   line 1       header, not read
//   line 2       three reals (not used), the number of cells
//   one a cell   number (not used), x, y, dx, dy, eight neighbours (0 for
//                none; two slots a side in the order north, east, south,
//                west), depth (-999 inactive)
// Cartesian grid in a model data file: "CellTypes" (I fastest) in the group
// of the cell types path up to its last "/", and "CoordsI", "CoordsJ" (the
// cumulative cell edges from the origin) in the group of the first
// component of that path.

#include <string>

namespace xur {

struct diag_state;
struct parent_sim_record;

// Fill p.npar, p.par_nactive, p.par_x, p.par_y, p.par_dx, p.par_dy,
// p.par_nbr and p.par_nbr_side (slot first: 8 slots a telescoping cell, 4 a
// Cartesian one), p.par_nnbr and p.par_active. A file that is missing or
// cannot be read stops the run naming the file and the line or item.
void read_parent_telgrid(diag_state& d, const std::string& file, parent_sim_record& p);
void read_parent_grid_nolu(diag_state& d, const std::string& file, const std::string& cell_types_path,
                           parent_sim_record& p);

}  // namespace xur
