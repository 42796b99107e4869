#pragma once
// The record layout shared by the text series that the run writes beside
// the card file (observation cells, save points). Whether an earlier file
// of the name may be replaced is the one check of every output,
// refuse_foreign_listing (frame/listing_files.h).

namespace xur {

// Values written as "one blank and the value" continue on further lines
// after this many on one line.
constexpr int record_values_per_line = 255;

}  // namespace xur
