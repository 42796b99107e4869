#pragma once
// Faults of a mesh's elements and nodes, found once when the mesh file has
// been read and before its connectivity is built, so that each is named as
// what it is and where it is rather than as a limit that the connectivity
// meets later.
//
// A quadrilateral's nodes run round it in turn: one whose opposite sides
// cross (a bow tie) is named with its element and nodes.
//
// A mesh covers its area once. Two elements overlap when
//   - they are made of the same nodes,
//   - they share a face with a third element (a face joins at most two),
//   - they share a face and both lie on the same side of it (each element's
//     own orientation, from its signed area, tells its side of each of its
//     faces, so meshes that mix clockwise and anticlockwise elements pass),
//   - or they meet at a node whose corner angles add up to more than a full
//     turn (overlaps that share a node but no face).
// Elements of no area are left to the geometry, which stops on them. Two
// nodes at one position that elements use split the mesh there along a slit
// that the elements on either side cannot see across. Every check sorts or
// walks the elements once: O(n log n) in the elements and nodes.

#include <string>

namespace xur {

struct diag_state;
struct grid_geometry;

// Stops the run on two used nodes at one position, on a bow tie and on
// overlapping elements, naming the file, the nodes or elements and their positions.
// Nodes that no element uses are named in one warning (the first ten).
void check_mesh_faults(diag_state& d, const std::string& file, const grid_geometry& g);

// "(x, y)" for a node, as the mesh messages give positions.
std::string node_position(const grid_geometry& g, int node);

}  // namespace xur
