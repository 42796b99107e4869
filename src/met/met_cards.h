#pragma once
// The meteorological module's defaults and cards: one-line cards for wind,
// pressure, gridded files, precipitation and evaporation; the wind-curve,
// Oceanweather and single-file blocks read inline; and the met station
// block, which adds one station record. Every block is read to its end
// keyword; comment and blank lines are passed over, and a keyword a block
// does not know stops the run, naming the nearest of the block's. Files
// are checked by the initialisation, not here (apart from the dataset
// cards).

#include <string>

namespace xur {

struct model_run;
class card_stream;

void met_default(model_run& run);
// True when the card (or block) is the meteorological module's.
bool met_cards(model_run& run, card_stream& cards, const std::string& keyword);
// Reads the block whose begin line is current into a new station record.
void met_station_block(model_run& run, card_stream& cards);

}  // namespace xur
