#pragma once
// Reading the lines of a structure block. A block reader stands on its
// begin card; it reads its further lines from the card file itself up to
// its end card (the end of the file before it, or a line past its limit,
// stops the run) and returns with the card file on the end card, so the
// card loop goes on after it.
//
// Each line is a keyword and its values. Numbers that do not fit on the
// card's line continue on the following lines, which must begin with a
// number (a line that begins with a word is never taken as values: it is
// the next card, and a card short of values stops the run). Continuation
// lines belong to their card and do not count toward the block's limit.
// Word lists (one word per structure) come from the card's own line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/array.h"
#include "frame/free_format.h"
#include "frame/real.h"
#include "frame/units.h"
#include "structures/structure_records.h"

namespace xur {

struct diag_state;
class card_stream;

// Reads the keyword lines of one block, which stands on its begin card,
// up to its end card, through the walk of a card block, and hands each to
// `on_line` with its keyword cut to `keyword_width`; `on_line` returns
// false for a keyword that the block does not know, which stops the run
// naming the nearest keywords of the card table's rows read `within` the
// block (its own name, or "OUTER / INNER" for a block in a block). Comment
// lines (keyword beginning with "!" or "#") and empty lines are passed over
// but count toward the limit, like every line of the block; the line after
// `limit` lines may still be the end card, and any other line there stops
// the run, as the card loop would otherwise take the rest of the block. A
// card file that ends first stops the run: the block would otherwise take
// the lines after it. `begin_card` and `end_card` name the block in the
// messages.
void read_block_lines(diag_state& d, card_stream& cards, int limit, int keyword_width, const char* begin_card,
                      const char* end_card, std::string_view within,
                      const std::function<bool(const std::string& keyword)>& on_line);

// The values of the card the file stands on, after its keyword.
class block_values {
 public:
  block_values(diag_state& d, card_stream& cards);

  // The next number; continues on the following lines when the card's line
  // has no more. A missing or unreadable value stops the run naming the card.
  int next_integer();
  real next_real();
  // The next number of the card's own line: counts and offsets never
  // continue on the following lines.
  int own_integer();
  // The next word of the card's own line (cut to `width` characters).
  std::string next_word(int width);

  std::vector<int> integers(int n);
  std::vector<std::string> words(int n, int width);

  // The word after the card's last number, on the line its numbers ended
  // on, by the rule of every card's numbers (card_unit_word): the
  // conversion of the numbers to `unit`. With an empty `unit` the numbers
  // take no unit word (a note may follow them).
  unit_conversion unit_word(std::string_view unit = {});
  // The numbers of `a` converted by the unit word after them.
  void convert(array1<real>& a, std::string_view unit);

 private:
  // Finds the next item, moving on to a continuation line when the current
  // line has none left.
  void continue_if_needed();
  [[noreturn]] void stop(int status, const std::string& detail = "");

  diag_state& d_;
  card_stream& cards_;
  std::string card_line_;  // the card's own line, for the messages
  free_input in_;          // over the line being read
  bool own_line_ = true;   // still on the card's own line
};

// Stops the run for a card that the block cannot take where it stands:
// `why` says what must come first or what was given already.
[[noreturn]] void card_out_of_place(diag_state& d, const std::string& keyword, const std::string& why);

// Records that `keyword` (a begin card or a one-line card, on `place`:
// "line n of <card file>") defines the structure type; stops the run when
// the type is defined already.
void define_once(diag_state& d, structure_cards& cards, const std::string& keyword, const std::string& what,
                 const std::string& place);

// dir_to = the orientation, dir_from = the opposite face code (3, 4, 1, 2
// for 1, 2, 3, 4); an orientation outside 1 to 4 leaves dir_from as it is.
void set_directions(const array1<int>& orient, array1<int>& dir_to, array1<int>& dir_from);

}  // namespace xur
