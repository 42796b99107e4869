#pragma once
// The operations on the boundary lists (boundary/forcing/bnd_records.h):
// the defaults before the cards, the append of a record of each type, the
// parent record of a nested boundary, the list of every boundary string
// and the closed faces.

#include "boundary/forcing/bnd_records.h"
#include "frame/array.h"

namespace xur {

struct grid_geometry;
struct model_run;

// Before any card is read: no records, no strings, no node strings, no
// velocity damping, and neither older tidal card seen.
void bnd_default(model_run& run);

// Each appends one record in its type's initial state at the end of its
// list and raises the list's counter; the new record is the last. The
// records already in the list keep every field, and their attached arrays
// stay the same storage.
void bnd_add_flux(bnd_lists& b);
void bnd_add_tidal(bnd_lists& b);
void bnd_add_wse(bnd_lists& b);
void bnd_add_mwse(bnd_lists& b);
void bnd_add_mwse_vel(bnd_lists& b);
void bnd_add_xshore(bnd_lists& b);
void bnd_add_nest_wse(bnd_lists& b);
void bnd_add_nest_wse_vel(bnd_lists& b);
void bnd_add_tdb_wse(bnd_lists& b);
void bnd_add_tdb_wse_vel(bnd_lists& b);
void bnd_add_parent(bnd_lists& b);

// The parent record of a nested boundary: the first record whose
// par_grid_file names the same grid file (trailing blanks aside), or a new
// one when none does. The record takes the block's names, projection and
// start, and its orders are raised to the boundary's; a type-8 boundary
// (with_vel) also switches the velocities on and sets their file and path.
// Returns the record's number.
int bnd_use_parent(bnd_lists& b, const bnd_parent_values& v, bool with_vel);

// Grows a list by one record in its initial state; returns the new count.
template <class R>
int bnd_append(array1<R>& list) {
  list.vec().push_back(R{});
  return list.size();
}

// Fills record counter + 1 of bnd_string (already sized to hold it) with
// the type and copies of the first ncells cells and faces, and raises the
// counter. ncells 0 gives a record with empty lists.
void bnd_add_string(bnd_lists& b, int& counter, int type, int ncells, const array1<int>* cells,
                    const array1<int>* faces);

// Makes bnd_string from the records' cells and faces, types 1 to 10 in
// turn and list order within a type.
void bnd_string_build(bnd_lists& b);

// Makes the closed-face list from bnd_string: every face of an active cell
// whose neighbour is a ghost cell that no string opens, in cell order and
// face order within a cell.
void bnd_closed_faces(bnd_lists& b, const grid_geometry& g);

}  // namespace xur
