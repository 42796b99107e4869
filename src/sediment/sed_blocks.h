#pragma once
// The size-class and bed-layer blocks and the single-line cards that
// describe all classes or all layers at once. The counts live in the
// sediment settings: nsed classes, nlayers layers, bed_layers_number blocks.

#include <string>

namespace xur {

struct model_run;
class card_stream;

// Reads one SEDIMENT_SIZE_CLASS_BEGIN block, from the line after the begin
// card to its SEDIMENT_SIZE_CLASS_END line, into a new class record; then
// keeps the class table sorted by diameter.
void sed_class_block(model_run& run, card_stream& cards);

// Reads one BED_LAYER_BEGIN block to its BED_LAYER_END line into the next
// layer record (or the one its layer number names).
void sed_layer_block(model_run& run, card_stream& cards);

// The grain-size, size-class and bed-layer cards of one line, and the two
// block cards; false when the keyword is none of them.
bool sed_class_layer_cards(model_run& run, card_stream& cards, const std::string& keyword);

}  // namespace xur
