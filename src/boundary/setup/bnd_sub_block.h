#pragma once
// The line loop that every sub-block reader of a boundary block shares,
// and the small value rules they have in common.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace xur {

struct diag_state;
class card_stream;

// True when `key` is one of `words` (compared exactly).
bool key_is(std::string_view key, std::initializer_list<std::string_view> words);

// Reads the lines after the sub-block's begin line (the current line) up
// to one of its end keywords and hands every other line with a keyword to
// `on_line`; comment lines ("!" or "#") and blank lines are passed over.
// BOUNDARY_END or the end of the card file before the end keyword stops
// the run, naming the begin keyword as written.
void read_sub_block(diag_state& d, card_stream& cards, std::initializer_list<std::string_view> end_keywords,
                    const std::function<void(const std::string& key)>& on_line);

// v limited to lo..hi.
int clamped(int v, int lo, int hi);
// A space-smoothing width is kept even: an odd width is raised by one.
int even_width(int v);
// A direction d (degrees, world frame) in the grid frame of a grid turned
// by grid_angle (degrees): 90 - grid_angle - d, brought once into 0..360.
// The map is its own inverse, so the summaries turn a stored grid-frame
// direction back into the cards' convention with it.
double grid_direction(double grid_angle, double d);

}  // namespace xur
