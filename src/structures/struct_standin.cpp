#include "structures/struct_standin.h"

#include "structures/struct_blocks.h"
#include "structures/structures.h"

namespace xur {

void struct_default(model_run&) {}

bool struct_card(model_run& run, card_stream& cards, const std::string& keyword) {
  if (keyword == "TIDE_GATE_BEGIN") {
    read_tide_gate_block(run, cards);
  } else if (keyword == "WEIR_BEGIN") {
    read_weir_block(run, cards);
  } else if (keyword == "CULVERT_BEGIN") {
    read_culvert_block(run, cards);
  } else {
    return false;
  }
  return true;
}

void struct_init(model_run&) {}
void struct_print(model_run&) {}
void tide_gate_schedule(model_run&) {}
void struct_copy_cells(model_run&, const array1<int>&, array1<int>&) {}
// No gate raises the hard bottom yet.
void struct_hardbottom(model_run&) {}
// No rubble mound shuts its faces yet.
void rubble_zero_faces(model_run&) {}

}  // namespace xur
