#pragma once
// The node strings of a mesh file, which the mesh reader collects and the
// boundary set-up turns into boundaries.

#include "frame/array.h"

namespace xur {

// One node string of a mesh file, in file order.
struct node_string {
  int nsegs = 0;       // segments: nodes minus 1
  int nnodes = 0;
  array1<int> cells;   // per segment; left for the boundary set-up
  array1<int> nodes;   // node numbers in string order, the last one positive
  array1<int> faces;   // per segment; left for the boundary set-up
  int line = 0;        // the mesh file's line where the string begins
};

}  // namespace xur
