#pragma once
// The telescoping grid reader: a Cartesian grid in which a cell may border
// two cells of half its size on a side.

namespace xur {

struct model_run;

// Reads the telescoping file of the run (telescoping_file): a title line;
// three unused reals and the record count; then per record an id (unused:
// the record's position numbers the cell), the centre x, y, the size dx, dy,
// eight neighbour slots (two per side, sides north, east, south, west, each
// side's slots clockwise round the cell; 0 for none) and the depth
// (-999 marks an inactive record). Numbers the active records 1, 2, ...,
// puts a full-size ghost cell behind every open side and a half-size one
// behind an open half side, and fills the telescoping members of the grid
// record (up to six faces per cell). Stops the run on a file that cannot be
// read, on neighbour numbers that name no record, on a record that would
// give its cell more than six faces and on an active cell all of whose
// faces lead to ghost cells.
void read_telescoping(model_run& run);

}  // namespace xur
