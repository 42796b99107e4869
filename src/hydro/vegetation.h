#pragma once
// Flow resistance of emergent and submerged vegetation: defaults, cards,
// summary, the stem-density dataset and the drag term of the momentum
// equations. Nothing in a run calls these routines: the card reader does
// not offer them its cards, so a vegetation card is reported as not found
// and a run computes no vegetation drag.

#include <string>

namespace xur {

struct model_run;
struct veg_state;
class card_stream;

// The defaults; the stem-density names and veg_on keep their values.
void veg_default(veg_state& veg);
// Claims the vegetation cards; false for any other keyword.
bool veg_cards(model_run& run, veg_state& veg, card_stream& cards, const std::string& keyword);
void veg_print(model_run& run, const veg_state& veg);
// Makes veg_density and reads step 1 of the stem-density dataset into it.
void veg_init(model_run& run, veg_state& veg);
// Adds the drag of every active cell, wet or dry, to the diagonal sp of
// the momentum equation being assembled.
void veg_drag(model_run& run, const veg_state& veg);

}  // namespace xur
