#pragma once
// The block readers of the tide gates (with their opening schedule), the
// weirs and the culverts. The card routine calls one when the card file
// stands on its begin card; it reads the block's lines and returns with the
// file on the last line it used. Each defines its structure type once per
// run: a second definition stops the run naming the card.

namespace xur {

struct model_run;
class card_stream;

// TIDE_GATE_BEGIN .. TIDE_GATE_END, with SCHEDULE_BEGIN .. SCHEDULE_END
// inside; at most 30 lines each.
void read_tide_gate_block(model_run& run, card_stream& cards);
// WEIR_BEGIN .. WEIR_END; at most 30 lines.
void read_weir_block(model_run& run, card_stream& cards);
// CULVERT_BEGIN .. CULVERT_END; at most 20 lines.
void read_culvert_block(model_run& run, card_stream& cards);

}  // namespace xur
