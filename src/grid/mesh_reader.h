#pragma once
// The unstructured mesh reader: triangles and quadrilaterals from a 2dm
// mesh file, with its node strings.

namespace xur {

struct model_run;

// Reads the mesh file of the run (grid_file). Lines are told apart by
// their first word, of which three characters count ("E3T", "E4Q") or two
// ("ND", "NS"); other lines are ignored. Element numbers name the cells
// (1 to the number of elements, each once), node numbers run 1, 2, ... in
// the order of the ND lines. A node string runs over one or more NS lines,
// as many numbers a line as it holds, up to its first negative number,
// whose absolute value is its last node; every string is appended to the
// run's node-string list and each of its segments gets a ghost cell. Checks
// the elements and nodes (mesh_faults.h), then finds the neighbour across
// every face and completes the connectivity (ghost cells behind the other
// open faces, cells around nodes, the way back across faces).
// Stops the run on a file that cannot be opened, a line of these cards
// that cannot be read, numbers that name no element or node, a node out of
// sequence, overlapping elements, two used nodes at one position, and on
// regular (E4R) and joint (E5J) cells, which have no nodes to build a
// geometry from.
void read_2dm(model_run& run);

}  // namespace xur
