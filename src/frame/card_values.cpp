#include "frame/card_values.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <type_traits>

#include "frame/card_reference.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/input_files.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "frame/units.h"

namespace xur {

namespace {

[[noreturn]] void bad_card(diag_state& d, const card_stream& card, int status) {
  card_value_error(d, card.line(), status);
}

// The stop for a card's one value that is missing or cannot be read, with
// the card's place and the forms its value takes: a number glued to its
// unit word ("0.2mm") reads as neither.
[[noreturn]] void bad_number(diag_state& d, const card_stream& card, int status, bool whole, std::string_view unit) {
  // Only a number with a word glued to it gets the longer stop: the other
  // stops keep their lines.
  free_input in(card.line());
  in.start_read();
  std::string key, word;
  double number = 0.0;
  std::size_t digits = 0;
  if (status == read_bad && in.item(key) == read_ok && in.item(word) == read_ok) {
    while (digits < word.size() && (std::isdigit(static_cast<unsigned char>(word[digits])) || word[digits] == '.' ||
                                    word[digits] == '-' || word[digits] == '+')) {
      ++digits;
    }
  }
  const bool glued = digits > 0 && digits < word.size() && std::isalpha(static_cast<unsigned char>(word[digits])) &&
                     parse_real(word.substr(0, digits), number);
  if (!glued) card_value_error(d, card.line(), status);
  std::string form = whole ? "  The card takes a whole number" : "  The card takes a number";
  if (!unit.empty()) {
    form += ", alone (in " + std::string(unit) + ") or with a unit word after a blank: 2 " + std::string(unit);
  }
  diag_error(d, "Invalid Card Specification: ", card.line(),
             status == read_end ? "  Missing Card Value" : "  Invalid Card Value", card_line_place(card), form);
}

// The line that tells a card's accepted unit words: the short word of each
// unit of the card's kind (the other spellings are in the card reference).
std::string accepted_units_line(int kind) {
  std::string words;
  for (const std::string& w : unit_first_words(kind)) words += (words.empty() ? "" : ", ") + w;
  return "  The card's unit words: " + words + " (other spellings of each: docs/cards.md, Units)";
}

// The stop for a word after a number that is no unit word, on a card that
// takes one: the same lines as every conversion from an unknown unit, the
// card's line, the words of the card's kind nearest to it and those the
// card takes.
[[noreturn]] void unknown_unit_stop(diag_state& d, const std::string& word, std::string_view unit,
                                    const card_stream& cards) {
  message_lines lines{"Unit conversion error", "    Unknown \"from\" unit type: " + trimmed(word),
                      "  Card: " + cards.line(), card_line_place(cards)};
  const unit_lookup own = find_unit(unit);
  if (own.status == 0 && own.kind > 0) {
    const std::vector<std::string> words = unit_words(own.kind);
    std::vector<std::string_view> names(words.begin(), words.end());
    // Only a near word is named: a third of the word's letters changed at
    // most ("mins" for min), never a list of far ones.
    const std::string key = lower_case(trimmed(word));
    std::string nearest;
    for (const std::string& n : nearest_names(key, names)) {
      if (edit_distance(key, n) > std::max<std::size_t>(1, key.size() / 3)) break;
      nearest += (nearest.empty() ? "" : ", ") + n;
    }
    if (!nearest.empty()) lines.push_back("  Nearest unit word of the card's kind: " + nearest);
    lines.push_back(accepted_units_line(own.kind));
  }
  diag_error_lines(d, lines);
}

// A value converted by `c`, stored in the value's type. A whole number stays
// whole: 2 days are 48 hrs, but 30 min are no whole number of hours.
template <class T>
void convert_value(diag_state& d, const card_stream& card, const unit_conversion& c, T& value) {
  const double converted = static_cast<double>(value) * c.factor + c.offset;
  if constexpr (std::is_integral_v<T>) {
    const double whole = std::round(converted);
    if (std::fabs(converted - whole) > 1e-6 * std::max(1.0, std::fabs(whole)) ||
        !(std::fabs(whole) <= static_cast<double>(std::numeric_limits<T>::max()))) {
      bad_card(d, card, read_bad);
    }
    value = static_cast<T>(whole);
  } else {
    const real v = static_cast<real>(converted);
    if (!std::isfinite(v)) bad_card(d, card, read_bad);
    value = v;
  }
}

// A unit word after a card's number, by the rule of card_unit_word. A card
// file of another run (read without references) keeps its words as notes,
// as it always did.
template <class T>
void apply_unit_word(diag_state& d, const card_stream& card, free_input& in, T& value) {
  if (!card.has_references()) return;
  const unit_conversion c = card_unit_word(d, card, in, card.card_unit());
  if (c.factor == 1.0f && c.offset == 0.0f) return;
  convert_value(d, card, c, value);
}

// Reads the keyword and then one value of the card line; stops the run when
// the value is missing or unreadable.
template <class T>
void keyword_and_value(diag_state& d, const card_stream& card, T& value, int width = 0) {
  free_input in(card.line());
  std::string key;
  in.start_read();
  int status = in.item(key);
  T v = value;
  if (status == read_ok) {
    if constexpr (std::is_same_v<T, std::string>) {
      status = in.item(v, width);
    } else {
      status = in.item(v);
    }
  }
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) {
    if constexpr (std::is_same_v<T, std::string>) bad_card(d, card, status);
    bad_number(d, card, status, std::is_integral_v<T>, card.card_unit());
  }
  if constexpr (!std::is_same_v<T, std::string>) {
    apply_unit_word(d, card, in, v);
    card_check_range(d, card, static_cast<double>(v));
  }
  value = v;
}

// True when `name` (cut to the keyword's length) is `keyword`.
bool names_card(std::string_view name, std::string_view keyword) {
  return name.substr(0, keyword_length) == keyword;
}

// True when the row's name or one of its synonyms is `keyword`.
bool row_names(const card_ref& row, std::string_view keyword) {
  for (std::string_view name : names_of_card(row)) {
    if (names_card(name, keyword)) return true;
  }
  return false;
}

// One field of a fixed-layout date or time: blanks are ignored and a field
// of blanks reads as 0.
bool fixed_field(std::string_view text, int& value) {
  std::string digits;
  for (char c : text) {
    if (c != ' ') digits += c;
  }
  if (digits.empty()) {
    value = 0;
    return true;
  }
  return parse_integer(digits, value);
}

// The 37 characters of `line` from position `start`, blank-padded.
std::string field_text(const std::string& line, std::size_t start) {
  std::string t = line.substr(start, 37);
  t.resize(37, ' ');
  return t;
}

}  // namespace

std::string card_keyword(std::string_view line) {
  free_input in(line);
  in.start_read();
  std::string key;
  const int status = in.item(key, keyword_length);
  if (status == read_ok) return key;
  if (status == read_end) return "";
  // Not readable as an item (an empty item, an open quote): the first word.
  std::size_t b = line.find_first_not_of(" \t");
  if (b == std::string_view::npos) return "";
  std::size_t e = line.find_first_of(" \t", b);
  std::string word(line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
  if (word.size() > static_cast<std::size_t>(keyword_length)) word.resize(keyword_length);
  return word;
}

bool card_stream::open(const std::string& path) {
  close();
  // A folder opens as an empty stream: it is no card file.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  auto f = std::make_unique<std::ifstream>(open_text_input(path));
  if (!f->is_open()) return false;
  in_ = std::move(f);
  name_ = path;
  return true;
}

void card_stream::open_text(const std::string& text, const std::string& name) {
  close();
  in_ = std::make_unique<std::istringstream>(text);
  skip_byte_order_mark(*in_);
  name_ = name;
}

void card_stream::close() {
  in_.reset();
  line_.clear();
  line_number_ = 0;
  has_line_ = false;
  unread_ = false;
}

bool card_stream::next_line() {
  if (unread_) {
    unread_ = false;
    return true;
  }
  has_line_ = false;
  if (!in_ || !std::getline(*in_, line_)) {
    line_.clear();
    return false;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  ++line_number_;
  has_line_ = true;
  return true;
}

std::string_view card_stream::card_unit() const {
  if (refs_ == nullptr) return {};
  const std::string key = keyword();
  for (const card_table& table : refs_->tables) {
    for (const card_ref& row : table) {
      if ((row.value == card_value::real || row.value == card_value::integer) && row_names(row, key)) {
        return row.unit;
      }
    }
  }
  return {};
}

card_range card_stream::card_value_range() const {
  if (refs_ == nullptr) return card_range::any;
  const std::string key = keyword();
  bool found = false;
  card_range range = card_range::any;
  for (const card_table& table : refs_->tables) {
    for (const card_ref& row : table) {
      if (row.value != card_value::real && row.value != card_value::integer && row.value != card_value::numbers) continue;
      if (!row_names(row, key)) continue;
      if (found && row.range != range) return card_range::any;
      range = row.range;
      found = true;
    }
  }
  return range;
}

bool card_stream::is_file_card(std::string_view keyword) const {
  if (refs_ == nullptr) return false;
  for (const card_table& table : refs_->tables) {
    for (const card_ref& row : table) {
      if (row.within.empty() && row_names(row, keyword)) return true;
    }
  }
  return false;
}

int card_scalar(diag_state& d, const card_stream& card, std::string_view default_unit,
                std::string_view target_unit, real& value) {
  free_input in(card.line());
  in.start_read();
  std::string key, unit;
  real v = 0.0f;
  int status = in.item(key);
  if (status == read_ok) status = in.item(v);
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) bad_number(d, card, status, false, default_unit);

  // The unit word is read whole: a cut word would be refused on a card of
  // its own kind ("meters/sec") or taken for a unit of another
  // ("kilometers" for kilometers/hour).
  status = in.item(unit);
  if (status == read_bad) bad_card(d, card, status);
  if (status == read_end || unit.empty() || unit[0] == ' ' || card_comment(unit)) {
    unit = std::string(default_unit);
  } else if (find_unit(unit).status != 0) {
    unknown_unit_stop(d, unit, target_unit, card);
  }
  const unit_lookup from = find_unit(unit), to = find_unit(target_unit);
  if (from.status == 0 && to.status == 0 && from.kind != to.kind) {
    message_lines lines{"Unit conversion error", "   \"To\" and \"from\" units do not match",
                        "    \"To\" Units: " + trimmed(target_unit), "    \"From\" Units: " + trimmed(unit),
                        "  Card: " + card.line(), card_line_place(card)};
    if (to.kind > 0) lines.push_back(accepted_units_line(to.kind));
    diag_error_lines(d, lines);
  }
  convert_units_value(d, unit, target_unit, v, "  Card: " + card.line());
  // A value that is a float in its own unit can leave the float range in
  // the caller's (3e38 km in metres): no infinite value is ever stored.
  if (!std::isfinite(v)) bad_card(d, card, read_bad);
  card_check_range(d, card, v);
  value = v;
  return status == read_end ? -1 : 0;
}

int card_boolean(diag_state& d, const card_stream& card, bool& value) {
  free_input in(card.line());
  in.start_read();
  std::string key, text;
  int status = in.item(key, keyword_length);
  if (status == read_ok) status = in.item(text, keyword_length);
  if (status != read_ok) {
    diag_error(d, "Could not read XUR-Flow Control file card: ", card.keyword(), card_line_place(card));
  }
  to_upper_case(text);
  if (text.compare(0, 2, "ON") == 0) {
    value = true;
    return 0;
  }
  if (text.compare(0, 3, "OFF") == 0) {
    value = false;
    return 0;
  }
  diag_warning(d, "Invalid value for card: ", card.keyword(), "  Value must be either ON or OFF",
               card_line_place(card));
  return -2;
}

void card_dataset(diag_state& d, const card_stream& card, const std::string& default_file,
                  const std::string& path_prefix, std::string& file, std::string& dataset) {
  free_input in(card.line());
  in.start_read();
  std::string key, word;
  int status = in.item(key);
  if (status == read_ok) status = in.item(word);
  if (status != read_ok) diag_error(d, "Could not read dataset card: ", card.keyword(), card_line_place(card));

  std::string extension = split_path(word).extension.substr(0, 10);
  if (trimmed(extension).empty()) {
    dataset = word;
    file = default_file;
    return;
  }
  if (extension.compare(0, 2, "h5") == 0) {
    std::string path;
    if (in.item(path) != read_ok) {
      diag_error(d, "Could not read dataset card: ", card.keyword(), card_line_place(card),
                 "  The file " + word + " names no dataset: its path in the file follows the file's name");
    }
    dataset = path;
  }
  file = word;
  if (file_exists(file)) return;
  std::string prefixed = trimmed(path_prefix) + file;
  if (file_exists(prefixed)) {
    file = prefixed;
    return;
  }
  diag_error(d, "Could not find file: ", prefixed, no_such_file_line(prefixed, card.keyword()));
}

card_date_time card_datetime(diag_state& d, const card_stream& card) {
  const std::string& line = card.line();
  card_date_time t;
  const std::size_t dash = line.find('-');
  if (dash == std::string::npos || dash < 4) diag_error(d, "Could not read date: ", line);
  const std::string date = field_text(line, dash - 4);
  if (!fixed_field(date.substr(0, 4), t.year) || !fixed_field(date.substr(5, 2), t.month) ||
      !fixed_field(date.substr(8, 2), t.day)) {
    diag_error(d, "Could not read date: ", line);
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos || colon < 2) diag_error(d, "Could not read date: ", line);
  const std::string time = field_text(line, colon - 2);
  if (!fixed_field(time.substr(0, 2), t.hour) || !fixed_field(time.substr(3, 2), t.minute) ||
      !fixed_field(time.substr(6, 2), t.second)) {
    diag_error(d, "Could not read date: ", time);
  }
  // The fields are not carried into the next: 2014-13-45 is no date, and
  // running it as 2015-02-14 would start the tides and the forcing at a
  // time nobody asked for.
  const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  static constexpr int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool date_ok = t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                       t.day <= month_days[std::clamp(t.month, 1, 12) - 1] + (leap && t.month == 2 ? 1 : 0);
  const bool time_ok = t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
                       t.second <= 59;
  if (!date_ok || !time_ok) {
    diag_error(d, "Not a date and time of day: " + line, card_line_place(card),
               "  " + card.keyword() + " takes a date YYYY-MM-DD (month 1 to 12, day within its month) and a " +
                   "time hh:mm:ss (hours 0 to 23, minutes and seconds 0 to 59)");
  }
  return t;
}

unit_conversion card_unit_word(diag_state& d, const card_stream& cards, free_input& in, std::string_view unit) {
  const std::string& card_line = cards.line();
  std::string word;
  if (in.slash_ended() || in.item(word) != read_ok) return {};
  // Numbers past those the card reads are passed over as they always were;
  // a unit word after them is still the numbers' unit.
  for (double number = 0.0; parse_real(word, number);) {
    if (in.slash_ended() || in.item(word) != read_ok) return {};
  }
  // A comment, or a "/" that ends the card's values as it ends a list.
  if (word.empty() || card_comment(word) || word[0] == '/') return {};
  const unit_lookup given = find_unit(word);
  if (given.status == 0 && given.index == 0) return {};  // "-": no unit
  const unit_lookup target = find_unit(unit);
  const bool has_unit = !unit.empty() && target.status == 0 && target.index > 0;
  if (given.status != 0) {
    // After a number that takes no unit a word is a note; after one that
    // does, it can only have been meant as its unit ("10 mins").
    if (!has_unit) return {};
    unknown_unit_stop(d, word, unit, cards);
  }
  if (!has_unit || target.kind != given.kind || given.kind == unit_flow_rate) {
    if (!has_unit) {
      diag_error(d, "Invalid Card Specification: ", card_line, card_line_place(cards),
                 "  Unit word " + word + " does not fit this card", "  The card takes a number without a unit word");
    }
    diag_error(d, "Invalid Card Specification: ", card_line, card_line_place(cards),
               "  Unit word " + word + " does not fit this card", "  The card's unit is " + std::string(unit),
               accepted_units_line(target.kind));
  }
  return unit_factor(d, word, unit);
}

void card_check_range(diag_state& d, const card_stream& card, card_range range, double value) {
  if (in_card_range(range, value)) return;
  diag_error(d, "Card value out of range: " + card.line(), card_line_place(card),
             "  " + card.keyword() + " takes " + std::string(card_range_name(range)) + "; the value read is " +
                 number_text(value));
}

void card_check_range(diag_state& d, const card_stream& card, double value) {
  card_check_range(d, card, card.card_value_range(), value);
}

void card_value_replaced(diag_state& d, const card_stream& card, std::string_view takes, std::string_view used) {
  diag_warning(d, "Card value replaced: " + card.line(), card_line_place(card),
               "  " + card.keyword() + " takes " + std::string(takes) + ": the run uses " + std::string(used));
}

namespace {

template <class T>
T clamped_value(diag_state& d, const card_stream& card, T value, T lo, T hi) {
  const T used = std::max(lo, std::min(hi, value));
  if (used != value) {
    card_value_replaced(d, card, number_text(lo) + " to " + number_text(hi), number_text(used));
  }
  return used;
}

}  // namespace

int card_clamped(diag_state& d, const card_stream& card, int value, int lo, int hi) {
  return clamped_value(d, card, value, lo, hi);
}

real card_clamped(diag_state& d, const card_stream& card, real value, real lo, real hi) {
  return clamped_value(d, card, value, lo, hi);
}

void card_value_error(diag_state& d, std::string_view card_line, int status) {
  diag_error(d, "Invalid Card Specification: ", card_line,
             status == read_end ? "  Missing Card Value" : "  Invalid Card Value");
}

void card_integer(diag_state& d, const card_stream& card, int& value) {
  keyword_and_value(d, card, value);
}

void card_real(diag_state& d, const card_stream& card, real& value) {
  keyword_and_value(d, card, value);
}

void card_word(diag_state& d, const card_stream& card, std::string& word, int width) {
  keyword_and_value(d, card, word, width);
}

std::string card_line_place(const card_stream& cards) {
  return "  Line " + std::to_string(cards.line_number()) + " of " + cards.name();
}

std::string nearest_name_list(std::string_view word, const std::vector<std::string_view>& names) {
  std::string list;
  for (const std::string& name : nearest_names(upper_case(word), names)) {
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list;
}

void card_unknown_option(diag_state& d, const card_stream& cards, std::vector<std::string> lines,
                         std::string_view word, const std::vector<std::string_view>& options) {
  const std::string w = upper_case(word);
  std::vector<std::string_view> sorted = options;
  std::stable_sort(sorted.begin(), sorted.end(), [&](std::string_view a, std::string_view b) {
    return edit_distance(w, a) < edit_distance(w, b);
  });
  std::string list;
  for (std::string_view o : sorted) list += (list.empty() ? "" : ", ") + std::string(o);
  lines.push_back(card_line_place(cards));
  lines.push_back("  The card's words, nearest first: " + list);
  diag_error_lines(d, lines);
}

void card_unknown_option(diag_state& d, const card_stream& cards, std::string_view card, std::string_view word,
                         const std::vector<std::string_view>& options) {
  card_unknown_option(d, cards,
                      std::vector<std::string>{"Unknown option word for " + std::string(card) + ": " + std::string(word)},
                      word, options);
}

void card_unknown_keyword(diag_state& d, const card_stream& cards, std::string_view word, std::string_view begin,
                          const std::vector<std::string_view>& keywords) {
  diag_error(d, "Unknown keyword in a " + std::string(begin) + " block: " + std::string(word),
             card_line_place(cards), "  Nearest keyword of the block: " + nearest_name_list(word, keywords));
}

void card_block_past_limit(diag_state& d, const card_stream& cards, std::string_view begin, std::string_view end,
                           int limit, int begin_line, std::string_view rule) {
  const std::string head = std::string(begin) + " block without " + std::string(end) + " in its " +
                           std::to_string(limit) + " lines";
  const std::string first = "  The block begins on line " + std::to_string(begin_line) + " of " + cards.name();
  const std::string past = card_line_place(cards) + " is past the limit";
  if (rule.empty()) diag_error(d, head, first, past);
  diag_error(d, head, first, past, std::string(rule));
}

void card_block_not_closed(diag_state& d, const card_stream& cards, std::string_view begin, std::string_view end,
                           int begin_line) {
  diag_error(d, "Block not closed: " + std::string(begin), "  The card file ends before " + std::string(end),
             "  The block begins on line " + std::to_string(begin_line) + " of " + cards.name(),
             "  End the block with " + std::string(end) + " after its last line");
}

namespace {

// The end word that a block cut off is told to end with: the one in the
// form of its begin word (HORIZ_PROJ_BEGIN, HORIZ_PROJ_END) when the block
// knows it, else its first.
std::string end_to_name(const card_block& block) {
  const std::size_t stem = block.begin.rfind("_BEGIN");
  if (stem != std::string::npos) {
    const std::string end = block.begin.substr(0, stem) + "_END";
    if (std::find(block.ends.begin(), block.ends.end(), end) != block.ends.end()) return end;
  }
  return block.ends.empty() ? std::string() : block.ends.front();
}

}  // namespace

void walk_card_block(diag_state& d, card_stream& cards, const card_block& block,
                     const std::function<block_line(const std::string& keyword)>& on_line) {
  const int begin_line = cards.line_number();
  const std::string& end = block.ends.empty() ? block.begin : block.ends.front();
  const auto is_end = [&](const std::string& key) {
    if (block.is_end) return block.is_end(key);
    return std::find(block.ends.begin(), block.ends.end(), key) != block.ends.end();
  };
  int counted = 0;
  for (;;) {
    if (!cards.next_line()) card_block_not_closed(d, cards, block.begin, end_to_name(block), begin_line);
    std::string key = cards.keyword();
    const auto width = static_cast<std::size_t>(block.keyword_width);
    if (key.size() > width) key.resize(width);
    if (key.empty() && block.counting == block_count::non_blank_line) continue;
    const bool ends = !key.empty() && !card_comment(key) && is_end(key);
    if (block.limit > 0 && counted == block.limit && !ends) {
      // The line past the limit may still end the block; any other would
      // be cut off from it.
      if (block.past_limit) block.past_limit(begin_line);
      card_block_past_limit(d, cards, block.begin, end, block.limit, begin_line, block.limit_rule);
    }
    ++counted;
    if (ends) return;
    if (key.empty() || card_comment(key)) continue;
    switch (on_line(key)) {
      case block_line::taken: break;
      case block_line::hand_back: cards.unread(); return;
      case block_line::unknown:
        card_unknown_keyword(d, cards, key, block.begin, block_keywords(block.keywords, block.within));
    }
  }
}

}  // namespace xur
