#pragma once
// The value forms of the sediment cards beyond the shared card readers:
// option words compared with name tables, two texts ("file and path"),
// counted lists of numbers, and the percentile number of a percentile
// dataset keyword. Every reader takes the values from the current card line
// only; a value that is missing or unreadable stops the run naming the card.

#include <string>
#include <vector>

#include "frame/real.h"
#include "sediment/sed_names.h"
#include "sediment/transport/sed_params.h"

namespace xur {

struct diag_state;
class card_stream;

// The option word of the card line (at most 37 characters), as typed.
std::string sed_option_word(diag_state& d, const card_stream& card);

// The card line the file stands on and the readers of its single value.
// The records that the settings cards and the block cards hand their
// handlers build on it, so every sediment card reads a value the same way.
struct sed_card_line {
  card_stream& cards;
  diag_state& d;

  real number() const;
  int integer() const;
  // A number with an optional unit word, converted to the stored unit.
  real scalar(const char* default_unit, const char* stored_unit) const;
  void on_off(bool& flag) const;
  // sed_option_word of the line.
  std::string word() const;
};

// True when the first n characters of the word, blank-padded, equal those
// of the text, blank-padded: case-sensitive, as typed.
bool same_start(const std::string& word, const std::string& text, int n);

// The code of the first name whose first n characters equal the word's;
// -1 when none does.
int match_start(const std::string& word, const name_table& table, int n);
// The code of the name equal to the whole word; -1 when none is.
int match_whole(const std::string& word, const name_table& table);

// Two texts after the keyword, stored as they stand.
void sed_file_and_path(diag_state& d, const card_stream& card, std::string& file, std::string& path);

// A count n read after the keyword, then n numbers. The count must be at
// least min_count. A unit word after the numbers is converted to `unit` or
// stops the run, by the rule of every card's numbers (card_unit_word); an
// empty `unit` takes none.
std::vector<real> sed_counted_list(diag_state& d, const card_stream& card, int min_count, std::string_view unit);

// A fixed number of numbers after the keyword, with a unit word as above.
std::vector<real> sed_numbers(diag_state& d, const card_stream& card, int n, std::string_view unit);

// True for a percentile dataset keyword: characters 4 to 11 are "_DATASET".
bool is_percentile_keyword(const std::string& keyword);

// The slot of percentile p (two digits of text, blanks ignored) in the
// layer records; stops the run naming the card when the text is no
// percentile of percentile_list.
int percentile_slot_of(diag_state& d, const card_stream& card, const sed_params& s, const std::string& digits);

// Stops the run: the card line with the reason.
[[noreturn]] void sed_bad_card(diag_state& d, const card_stream& card, const std::string& reason);

}  // namespace xur
