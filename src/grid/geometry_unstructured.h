#pragma once
// Geometry of unstructured meshes of triangles and quadrilaterals.

namespace xur {

struct model_run;

// Completes the grid record once the mesh reader and the connectivity
// completion have run: bed elevations (the mean of each cell's nodes),
// polygon areas, centroids and face vectors, ghost cells as mirror images
// of their cell in the open face, normal distances and diffusion weights,
// owned faces and the extended stencil (cells that share only a node). Writes
// the geometry listing "<flow path><project>_geo.txt" when its switch is
// on. Stops the run, naming the cell (and face), on a cell whose area or a
// face whose normal distance is not above zero; warns when a cell's
// extended stencil would exceed its 12 places.
void geometry_unstructured(model_run& run);

}  // namespace xur
