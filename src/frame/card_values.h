#pragma once
// The card file and the shared readers of card values. A card is one line:
// its keyword (the first item, cut to 37 characters) and its values. The
// card file keeps the current line; the value readers read the values of
// that line only and never consume another line. A block is read on by
// walk_card_block(), the one walk of every block's lines.
//
// A card value that is missing or cannot be read stops the run with a
// message naming the card. A unit word after a number is read whole and
// never dropped: it is converted to the card's own unit when it is of the
// same kind, and stops the run when it is of another (a pure number has no
// kind); a word that is no unit stops the run after a number that takes a
// unit, where it can only have been meant as one.

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/card_reference.h"
#include "frame/free_format.h"
#include "frame/real.h"
#include "frame/units.h"

namespace xur {

struct diag_state;
struct card_references;  // frame/card_reference.h

constexpr int keyword_length = 37;

// The first item of a line cut to 37 characters: the card's keyword. A
// line whose first item cannot be read gives its first blank-delimited word.
std::string card_keyword(std::string_view line);

// True when a line's first word (or a word after the values) begins a
// comment: it begins with "!" or "#".
inline bool card_comment(std::string_view word) { return !word.empty() && (word[0] == '!' || word[0] == '#'); }

class card_stream {
 public:
  card_stream() = default;
  // Opens a card file for reading; false when it cannot be opened.
  bool open(const std::string& path);
  // Cards held in memory, under a name for the messages.
  void open_text(const std::string& text, const std::string& name = "");
  void close();
  bool is_open() const { return in_ != nullptr; }

  // Reads the next line; false at the end of the file.
  bool next_line();
  // Gives the current line back: the next next_line() delivers it again.
  // A block reader that meets a line which is not its own hands it back to
  // the card loop this way.
  void unread() { unread_ = has_line_; }
  const std::string& line() const { return line_; }
  std::string keyword() const { return card_keyword(line_); }
  int line_number() const { return line_number_; }
  const std::string& name() const { return name_; }

  // The references the cards of this file are read against. Without them
  // (a file of another run, such as a parent's card file) the words after a
  // number are left alone, as they always were.
  void use_references(const card_references* refs) { refs_ = refs; }
  bool has_references() const { return refs_ != nullptr; }
  // The unit of the current card's number (its Unit column): empty when
  // the card takes none or is in no reference.
  std::string_view card_unit() const;
  // The range of the current card's numbers (its row's), when every row
  // of that keyword that takes numbers gives the same; any otherwise (a
  // keyword of several blocks whose rows differ: their routines check).
  card_range card_value_range() const;
  // True when `keyword` names a card of the file itself (a row read in no
  // block) in the references; false without references.
  bool is_file_card(std::string_view keyword) const;

 private:
  std::unique_ptr<std::istream> in_;
  std::string line_;
  std::string name_;
  int line_number_ = 0;
  bool has_line_ = false;  // the last next_line() delivered a line
  bool unread_ = false;
  const card_references* refs_ = nullptr;
};

// A real value with an optional unit word, converted from the unit word (or
// the default unit when the line has none, or when the word begins with
// "!" or "#", a comment) to the target unit. Returns 0 when a unit word was
// read and -1 when the line ended after the value.
int card_scalar(diag_state& d, const card_stream& card, std::string_view default_unit,
                std::string_view target_unit, real& value);

// "ON" or "OFF" (only their first two or three letters count, in any case).
// Returns 0, or -2 after a warning when the value is neither: the switch
// then keeps its value.
int card_boolean(diag_state& d, const card_stream& card, bool& value);

// A file and a dataset path inside it, or a dataset path inside the default
// file. A file that does not exist as given is looked for under the path
// prefix.
void card_dataset(diag_state& d, const card_stream& card, const std::string& default_file,
                  const std::string& path_prefix, std::string& file, std::string& dataset);

struct card_date_time {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// A date as YYYY-MM-DD and a time as hh:mm:ss anywhere on the card line.
card_date_time card_datetime(diag_state& d, const card_stream& card);

// The keyword and one number, and the word after it by the rule of
// card_unit_word against the card's Unit column.
void card_integer(diag_state& d, const card_stream& card, int& value);
void card_real(diag_state& d, const card_stream& card, real& value);
// One word (quoted or not); cut to `width` characters when width > 0.
void card_word(diag_state& d, const card_stream& card, std::string& word, int width = 0);

// The word after the numbers that a card routine read off the card's line
// itself (`in` stands after them), and the conversion of those numbers to
// the card's unit `unit` (empty when the numbers take none). The one rule
// of every card's numbers, read whole:
// Numbers past those the routine read are passed over, and the word after
// them is the one looked at:
// - no word, "-", a word that begins with "!" or "#" (a comment) or with
//   "/" (the end of the values): the numbers are in the card's unit (the
//   identity);
// - a unit word of the kind of `unit`: its conversion to `unit`;
// - a unit word of another kind, or any unit word when `unit` is empty:
//   stops naming the card, the word and the card's unit;
// - any other word: stops as an unknown unit, with the nearest words of
//   the card's kind, when the card has a unit; a note when it has none.
// A stop names the card's line (`cards` stands on the line `in` reads) and
// the unit words the card takes.
unit_conversion card_unit_word(diag_state& d, const card_stream& cards, free_input& in, std::string_view unit);

// Stops the run when `value`, a number of the current card, lies outside
// `range`: the message names the card's line, its place, the value and what
// the card takes. The readers of one number (card_real, card_integer,
// card_scalar) check the card's own range themselves; a routine that reads
// its numbers itself checks each with its row's range.
void card_check_range(diag_state& d, const card_stream& card, card_range range, double value);
// The same with the range of the current card's row.
void card_check_range(diag_state& d, const card_stream& card, double value);

// Says once, on the card's line, which value the run uses in place of the
// card's own, where a value outside what the card takes is replaced by
// design (kept within bounds, raised to a least value, taken as not given)
// rather than refused: "<card> takes <takes>: the run uses <used>".
void card_value_replaced(diag_state& d, const card_stream& card, std::string_view takes, std::string_view used);
// A number kept within [lo, hi]; the warning above when that changed it.
int card_clamped(diag_state& d, const card_stream& card, int value, int lo, int hi);
real card_clamped(diag_state& d, const card_stream& card, real value, real lo, real hi);

// Stops the run for a card whose value is missing (status read_end) or
// cannot be read (any other status), naming the card by its line. For the
// card routines that read their values themselves.
[[noreturn]] void card_value_error(diag_state& d, std::string_view card_line, int status);

// "  Line <n> of <card file>" for the current line.
std::string card_line_place(const card_stream& cards);

// Stops the run on the current line, whose keyword is none of `keywords`,
// the keywords of the block that `begin` opened: the message names the
// word, the line and the card file, and the keywords nearest to the word
// (compared in capitals, as the keywords are written).
[[noreturn]] void card_unknown_keyword(diag_state& d, const card_stream& cards, std::string_view word,
                                       std::string_view begin, const std::vector<std::string_view>& keywords);

// Stops the run on the current card, whose option word `word` names none
// of `options`, the card's words: the lines given (which say so), then the
// card's place and its words, the nearest to the word first. A word dropped
// for the default would run another model than the one the user asked for.
[[noreturn]] void card_unknown_option(diag_state& d, const card_stream& cards, std::vector<std::string> lines,
                                      std::string_view word, const std::vector<std::string_view>& options);
// The same with the one line "Unknown option word for <card>: <word>".
[[noreturn]] void card_unknown_option(diag_state& d, const card_stream& cards, std::string_view card,
                                      std::string_view word, const std::vector<std::string_view>& options);

// The names nearest to the word, compared in capitals, as one
// comma-separated line.
std::string nearest_name_list(std::string_view word, const std::vector<std::string_view>& names);

// Stops the run on the current line, the first past the `limit` lines of
// the block that `begin` opened on line `begin_line`: a block that has not
// met its end keyword `end` by then would lose its next lines to the card
// loop. `rule`, when given, adds a line on what counts toward the limit.
[[noreturn]] void card_block_past_limit(diag_state& d, const card_stream& cards, std::string_view begin,
                                        std::string_view end, int limit, int begin_line,
                                        std::string_view rule = {});

// Stops the run for a block that the end of the card file cut off: the
// block `begin` opened on line `begin_line` has not met its end word `end`.
// The lines after the block would otherwise have been read as its own, or
// the block's own lines dropped with it.
[[noreturn]] void card_block_not_closed(diag_state& d, const card_stream& cards, std::string_view begin,
                                        std::string_view end, int begin_line);

// ---- The walk of a block ----------------------------------------------------
//
// Every block of a card file is read the same way: from the line after its
// begin line up to its end line, one line at a time. A comment line ("!" or
// "#") and a blank line are passed over; every other line goes to the
// block's reader. The end of the card file before the end line stops the
// run (card_block_not_closed), as does a keyword the reader does not know
// (card_unknown_keyword). With a line limit, the block's own lines number
// at most that many (lines that its reader reads itself, such as a nested
// block or values carried on to the next lines, are not its own), and the
// line after them can only be its end line: any other would be cut off from
// the block and read as a card of the file, so it stops the run.

// Which of a block's own lines count toward its limit.
enum class block_count {
  every_line,     // every line, comments and blank lines included
  non_blank_line  // every line but a blank one
};

// What a block's reader made of one of its lines.
enum class block_line {
  taken,     // a line of the block, read
  unknown,   // a keyword that the block does not know: the walk stops on it
  hand_back  // a line that ends the block without being its own: the card loop reads it next
};

struct card_block {
  std::string begin;               // the begin word, as the messages name the block
  std::vector<std::string> ends;   // the words that end it; the messages name the first (a block cut
                                   // off by the end of the file: the one in the form of its begin word)
  int limit = 0;                   // at most this many own lines; 0: no limit
  block_count counting = block_count::every_line;
  std::string limit_rule;          // a line on what counts, for the stop past the limit (may be empty)
  int keyword_width = keyword_length;  // the characters of a line's first word that are compared
  // The rows whose keywords the block knows, for the nearest of them on a
  // keyword it does not: those of `keywords` read in `within`.
  card_table keywords;
  std::string within;
  // When given, tells the end line by its keyword in place of `ends`.
  std::function<bool(const std::string& keyword)> is_end;
  // When given, the stop on a line past the limit in place of
  // card_block_past_limit (its argument: the begin line).
  std::function<void(int begin_line)> past_limit;
};

// Reads the lines of `block`, whose begin line is the current line, and
// hands each of its own lines but comments and blank lines to `on_line`
// with the line's keyword (its first word, cut to the block's width); the
// card file stands on that line. Returns with the card file on the end line
// (or, when `on_line` handed a line back, before it).
void walk_card_block(diag_state& d, card_stream& cards, const card_block& block,
                     const std::function<block_line(const std::string& keyword)>& on_line);

}  // namespace xur
