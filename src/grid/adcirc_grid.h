#pragma once
// Triangle meshes in the ADCIRC grid format (the node and element sections
// of a fort.14 file), and the part of such a mesh that covers a rectangle.
// Nodes and elements are numbered from 1.

#include <string>

#include "frame/array.h"
#include "frame/diag.h"
#include "frame/real.h"

namespace xur {

struct adcirc_mesh {
  int ne = 0;            // number of triangles
  int np = 0;            // number of nodes
  array1<real> x, y;     // node coordinates in the units of the file
  array1<real> depth;    // node depth as given in the file
  array2<int> conn;      // conn(k, e): node k (1 to 3) of triangle e
};

struct adcirc_subgrid {
  int ne_sub = 0;
  int np_sub = 0;
  array1<real> x_sub, y_sub, depth_sub;
  array2<int> conn_sub;  // in sub-grid node numbers
  array1<int> node_map;  // full-mesh number of each sub-grid node
};

// Reads the node and element sections of an ADCIRC grid file. Line 2 + i
// defines node i whatever number it carries; element lines must be numbered
// 1 to ne in order and name nodes 1 to np. A missing file, a bad count or
// index, a malformed line or an early end stop the run through diag_error.
void read_adcirc_grid(const std::string& file_name, adcirc_mesh& mesh, diag_state& diag);

// Cuts from a mesh every element whose bounding box meets the closed
// rectangle [xmin, xmax] x [ymin, ymax], with all of its nodes. Elements and
// nodes keep the ascending order of their full-mesh numbers.
void extract_subgrid(const adcirc_mesh& mesh, real xmin, real xmax, real ymin, real ymax,
                     adcirc_subgrid& sub, diag_state& diag);

}  // namespace xur
