#pragma once
// The telescoping form of make_cartesian_grid: Cartesian cells of which
// blocks are refined into cells of half the size, written as a telescoping
// grid file, and on request the Boundary ID file of its outer sides.

namespace xur::tools {

// True when the words ask for a telescoping grid (a tel= word).
bool tel_wanted(int argc, char** argv);

// Reads the description and writes the grid file (and its Boundary ID file
// and card line). Returns the exit status: 0, 1 when a file cannot be
// written or exists, 2 for a bad description (after printing the usage).
int make_tel(int argc, char** argv);

}  // namespace xur::tools
