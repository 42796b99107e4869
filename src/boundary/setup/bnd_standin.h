#pragma once
// Stand-in for the boundary module until it lands: no boundary cards, no
// boundaries; only the node strings that the mesh reader collects.

#include <string>
#include <vector>

#include "frame/array.h"

namespace xur {

struct model_run;
class card_stream;

// One node string of a mesh file, in file order.
struct node_string {
  int nsegs = 0;       // segments: nodes minus 1
  int nnodes = 0;
  array1<int> cells;   // per segment; left for the boundary set-up
  array1<int> nodes;   // node numbers in string order, the last one positive
  array1<int> faces;   // per segment; left for the boundary set-up
};

struct bnd_node_strings {
  std::vector<node_string> bnd_nodestring;
  int nnodestrings = 0;
};

void bnd_default(model_run& run);
bool bnd_card(model_run& run, card_stream& cards, const std::string& keyword);
void bnd_init(model_run& run);
void bnd_print(model_run& run);

}  // namespace xur
