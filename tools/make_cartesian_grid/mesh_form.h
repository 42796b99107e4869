#pragma once
// The mesh form of make_cartesian_grid: the same Cartesian cells written as
// an unstructured 2dm mesh, for the cases that need a mesh (node strings,
// triangles).

namespace xur::tools {

// True when the words ask for a mesh (a mesh= word).
bool mesh_wanted(int argc, char** argv);

// Reads the mesh description and writes the mesh (and its card lines).
// Returns the exit status: 0, 1 when a file cannot be written or exists,
// 2 for a bad description (after printing the usage).
int make_mesh(int argc, char** argv);

}  // namespace xur::tools
