#pragma once
// The value of a boundary identification card: a keyword, a Boundary ID
// file and the string's identifier. The file is looked for as written, then
// (a bare name only) beside the card file; the identifier becomes the
// integer string ID by the file's kind.

#include <string>
#include <string_view>

namespace xur {

struct diag_state;
class card_stream;

// Reads the current card's file and identifier. Missing values stop the
// run naming the card; a missing file, an extension other than h5, 2dm or
// bid (in any case), or an identifier that is not an integer stop it naming
// the file. bid_file keeps the name under which the file was found.
void card_bid_file(diag_state& d, const card_stream& card, const std::string& flow_path, std::string& bid_file,
                   std::string& bid_path, int& id);

// The string ID in the group path of a string inside a model data file:
// the integer after the last "#", or between "(" and ")", of the path's last
// component; 1 when that component holds neither. False when the text at
// that place is not an integer.
bool read_cellstring_id(std::string_view text, int& id);

}  // namespace xur
