#pragma once
// The reference of a module's cards: one row per card with its synonyms,
// the kind of value it takes, its unit, its default and its meaning. The
// card chain reads the names from these tables (a misspelt card is told the
// nearest of them), and docs/cards.md is printed from them, so the names a
// routine claims are listed once.

#include <cstddef>
#include <string_view>
#include <vector>

namespace xur {

// What a card's line holds after the keyword.
enum class card_value {
  none,       // nothing: the card is accepted and has no effect
  real,       // a number
  integer,    // a whole number
  on_off,     // ON or OFF
  word,       // one word, often one of the options listed
  file,       // a file name
  dataset,    // a file name and a dataset path in it (or a path in the default file)
  date_time,  // a date YYYY-MM-DD and a time hh:mm:ss
  numbers,    // several numbers
  words,      // several words or numbers, as the meaning says
  block       // opens a block of cards, ended by its end card
};

// The name of a value kind, as the reference shows it.
std::string_view card_value_name(card_value v);

// The values a card's number can take. A value outside stops the run
// naming the card, its line, the value and the range: a value that has no
// meaning (a negative count, a zero period) would otherwise run as another
// model than the one asked for, or end in NaN.
enum class card_range {
  any,            // every finite number
  positive,       // more than 0
  at_least_zero,  // 0 or more
  fraction,       // 0 to 1
  count           // a whole number, 0 or more
};

// The range as the reference and the messages say it ("more than 0");
// empty for any.
std::string_view card_range_name(card_range r);

// True when `value` lies in the range.
bool in_card_range(card_range r, double value);

struct card_ref {
  std::string_view name;
  std::string_view synonyms;  // blank-separated; empty when none
  card_value value;
  std::string_view unit;      // the unit of a number without a unit word; empty when the card takes no unit word
  std::string_view default_value;
  std::string_view meaning;   // one line
  std::string_view options = {};  // blank-separated option words of a word card
  std::string_view within = {};   // the block card it is read in ("OUTER / INNER" for a block in a
                                  // block); empty for a card of the card file itself
  std::string_view grid_kinds = {};  // for a card that acts on some grid kinds only: on which, and what the
                                     // run says on the others; empty when it acts on every grid kind
  card_range range = card_range::any;  // of the card's number (each of its numbers, for a card of several)
};

struct card_table {
  const card_ref* first = nullptr;
  std::size_t count = 0;
  const card_ref* begin() const { return first; }
  const card_ref* end() const { return first + count; }
};

// The row's name and then each of its synonyms, in their order.
std::vector<std::string_view> names_of_card(const card_ref& row);

template <std::size_t N>
constexpr card_table table_of(const card_ref (&rows)[N]) {
  return card_table{rows, N};
}

// The option words of a row, in their order.
std::vector<std::string_view> options_of_card(const card_ref& row);

// The option words of the row named `name` (its name or a synonym) read
// in the block `within` (empty: a card of the card file itself); empty when
// the table has no such row.
std::vector<std::string_view> card_options(card_table table, std::string_view name, std::string_view within = {});

// The names and synonyms of the table's rows read in the block `within`
// (as the rows name it: "BOUNDARY_BEGIN", "BOUNDARY_BEGIN / WSE_BEGIN"):
// the keywords a block knows, for the stop on one it does not.
std::vector<std::string_view> block_keywords(card_table table, std::string_view within);

// The references a card file is read against: the reader of a number takes
// its card's unit from the row of the card's keyword.
struct card_references {
  std::vector<card_table> tables;
};

// The references of a run's own card file, which the start-up sets (null
// until then): another card file of this model that the run reads, a
// parent run's, is read by the same names.
struct card_file_tables {
  const card_references* refs = nullptr;
};

}  // namespace xur
