#pragma once
// The line loop that every sub-block reader of a boundary block shares,
// and the small value rules they have in common.

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct diag_state;
class card_stream;

// True when `key` is one of `words` (compared exactly).
bool key_is(std::string_view key, std::initializer_list<std::string_view> words);

// Reads the lines after the sub-block's begin line (the current line) up
// to one of its end keywords and hands every other line with a keyword to
// `on_line`, which returns false for a keyword that is not the sub-block's;
// comment lines ("!" or "#") and blank lines are passed over. A keyword
// that `on_line` refuses stops the run naming the line and the nearest
// keywords of `within`, the sub-block as the card table names it
// ("BOUNDARY_BEGIN / WSE_BEGIN"). BOUNDARY_END or the end of the card file
// before the end keyword stops the run, naming the begin keyword as written
// and the first end keyword. With a `line_limit`, the sub-block's own lines
// after its begin line, comments and blank lines included, number at most
// that many, and the line after them can only be its end line: any other
// stops the run as a block cut at its limit. The walk of the card block.
void read_sub_block(diag_state& d, card_stream& cards, std::string_view within,
                    std::initializer_list<std::string_view> end_keywords,
                    const std::function<bool(const std::string& key)>& on_line, int line_limit = 0);

// The keywords and synonyms of the boundary card table's rows read in
// `within`, a block as the table names it ("BOUNDARY_BEGIN",
// "BOUNDARY_BEGIN / WSE_BEGIN").
std::vector<std::string_view> bnd_block_keywords(std::string_view within);

// Stops the run on a constituent name of the current line that the
// constituent table does not hold, naming it, the line and the table's
// nearest names.
[[noreturn]] void bnd_unknown_constituent(diag_state& d, const card_stream& cards, std::string_view name);

// A space-smoothing width is kept even: an odd width is raised by one.
int even_width(int v);
// A direction d (degrees, world frame) in the grid frame of a grid turned
// by grid_angle (degrees): 90 - grid_angle - d, brought once into 0..360.
// The map is its own inverse, so the summaries turn a stored grid-frame
// direction back into the cards' convention with it.
double grid_direction(double grid_angle, double d);

}  // namespace xur
