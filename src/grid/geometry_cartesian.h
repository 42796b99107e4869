#pragma once
// Geometry of the grids whose cells are axis-aligned rectangles: Cartesian
// grids and telescoping grids, where a cell may border two smaller cells on
// one side.

namespace xur {

struct model_run;
struct grid_geometry;

// The mean, smallest and largest area of the active cells (unchanged when
// there is none).
void area_statistics(grid_geometry& g);

// Completes the grid record once a Cartesian or telescoping reader has set
// its counts, connectivity, cell sizes and centres: areas and their
// statistics, backward faces, face lengths, normals and distances, simple
// and joint cells, owned faces, centre-to-face vectors, the centres in the
// grid's projection and the coordinate-system texts. Stops the run on
// horizontal units other than metres and on faces it cannot measure.
void geometry_cartesian(model_run& run);

}  // namespace xur
