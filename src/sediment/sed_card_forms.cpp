/*
 * Turns the current sediment card line into option words, numbers, lists and codes. The
 * single-value readers hand the line to the shared card functions, while the two-text and list
 * readers scan it afresh: past_keyword skips the keyword, the values are taken in order, and for
 * lists the unit word comes last. The table lookups report failure as -1 and leave the response to
 * their caller, whereas an unreadable list value or percentile ends in an error that quotes the
 * card.
 */
#include "sediment/sed_card_forms.h"

#include <cmath>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"

namespace xur {

namespace {

constexpr int file_text_length = 200;

// The card's own words for a value that is missing or cannot be read.
[[noreturn]] void bad_value(diag_state& d, const card_stream& card, int status) {
  sed_bad_card(d, card, status == read_bad ? "  Invalid Card Value" : "  Missing Card Value");
}

// Reads the next number of the line, or stops naming the card.
template <class T>
void next_value(diag_state& d, const card_stream& card, free_input& in, T& value) {
  // A slash that ends the input counts as a missing value even when item itself returned read_ok,
  // so the caller never goes on with a number the line did not supply.
  int status = in.item(value);
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) bad_value(d, card, status);
}

// The card line, read on past its keyword.
free_input past_keyword(diag_state& d, const card_stream& card) {
  free_input in(card.line());
  in.start_read();
  std::string key;
  const int status = in.item(key);
  if (status != read_ok) bad_value(d, card, status);
  return in;
}

}  // namespace

void sed_bad_card(diag_state& d, const card_stream& card, const std::string& reason) {
  diag_error(d, "Invalid Card Specification: ", card.line(), reason);
}

std::string sed_option_word(diag_state& d, const card_stream& card) {
  std::string word;
  card_word(d, card, word, keyword_length);
  return word;
}

real sed_card_line::number() const {
  real v = 0.0f;
  card_real(d, cards, v);
  return v;
}

int sed_card_line::integer() const {
  int v = 0;
  card_integer(d, cards, v);
  return v;
}

real sed_card_line::scalar(const char* default_unit, const char* stored_unit) const {
  real v = 0.0f;
  card_scalar(d, cards, default_unit, stored_unit, v);
  return v;
}

void sed_card_line::on_off(bool& flag) const { card_boolean(d, cards, flag); }

std::string sed_card_line::word() const { return sed_option_word(d, cards); }

// Padding makes a short word differ from a longer name: with n = 5, "SAND" becomes "SAND " and
// does not equal "SANDY", but with n = 4 the two match.
bool same_start(const std::string& word, const std::string& text, int n) {
  std::string a = word.substr(0, static_cast<std::size_t>(n));
  std::string b = text.substr(0, static_cast<std::size_t>(n));
  a.resize(static_cast<std::size_t>(n), ' ');
  b.resize(static_cast<std::size_t>(n), ' ');
  return a == b;
}

int match_start(const std::string& word, const name_table& table, int n) {
  for (int i = 0; i < table.count; ++i) {
    // Table order matters: when two names share their first n characters, the earlier one wins.
    // With first_code 1, a match at index 2 gives code 3.
    if (same_start(word, table.names[i], n)) return table.first_code + i;
  }
  return -1;
}

int match_whole(const std::string& word, const name_table& table) {
  for (int i = 0; i < table.count; ++i) {
    if (word == table.names[i]) return table.first_code + i;
  }
  return -1;
}

void sed_file_and_path(diag_state& d, const card_stream& card, std::string& file, std::string& path) {
  free_input in = past_keyword(d, card);
  std::string f, p;
  int status = in.item(f, file_text_length);
  if (status == read_ok) status = in.item(p, file_text_length);
  if (status != read_ok) bad_value(d, card, status);
  // Both outputs are assigned only after both texts were read, so a failed read leaves neither
  // changed.
  file = f;
  path = p;
}

namespace {

// The unit word after a card's numbers, applied to them.
void apply_unit_word(diag_state& d, const card_stream& card, free_input& in, std::string_view unit,
                     std::vector<real>& values) {
  const unit_conversion c = card_unit_word(d, card, in, unit);
  // The finite check follows the conversion because a readable number can still overflow once
  // multiplied by the factor.
  for (real& v : values) {
    v = v * c.factor + c.offset;
    if (!std::isfinite(v)) bad_value(d, card, read_bad);
  }
}

}  // namespace

std::vector<real> sed_counted_list(diag_state& d, const card_stream& card, int min_count, std::string_view unit) {
  free_input in = past_keyword(d, card);
  int n = 0;
  next_value(d, card, in, n);
  if (n < min_count) bad_value(d, card, read_bad);
  // Grown value by value: a count that the line does not back stops at the
  // first missing value, whatever its size.
  std::vector<real> values;
  for (int k = 0; k < n; ++k) {
    real v = 0.0f;
    next_value(d, card, in, v);
    values.push_back(v);
  }
  apply_unit_word(d, card, in, unit, values);
  return values;
}

std::vector<real> sed_numbers(diag_state& d, const card_stream& card, int n, std::string_view unit) {
  free_input in = past_keyword(d, card);
  // n must not be negative, since the cast would turn it into a huge size.
  std::vector<real> values(static_cast<std::size_t>(n), 0.0f);
  for (real& v : values) next_value(d, card, in, v);
  apply_unit_word(d, card, in, unit, values);
  return values;
}

bool is_percentile_keyword(const std::string& keyword) {
  // The length test comes first because compare throws when its start position lies beyond the end
  // of the string.
  return keyword.size() >= 11 && keyword.compare(3, 8, "_DATASET") == 0;
}

int percentile_slot_of(diag_state& d, const card_stream& card, const sed_params& s, const std::string& digits) {
  std::string packed;
  for (char c : digits) {
    if (c != ' ') packed += c;
  }
  int p = 0;
  bool ok = packed.empty() || parse_integer(packed, p);
  // Allows digits only, which also refuses a sign. Blank text passes here with p still 0 and is
  // then turned down by the p >= 1 test, so slot 0 covers every refusal; "5 " packs to "5" and
  // looks up percentile 5.
  if (packed.find_first_not_of("0123456789") != std::string::npos) ok = false;
  const int slot = ok && p >= 1 && p <= s.percentile_slot.size() ? s.percentile_slot(p) : 0;
  if (slot == 0) {
    diag_error(d, "Unsupported percentile dataset: ", card.line(), "  Percentile: " + digits, card_line_place(card));
  }
  return slot;
}

}  // namespace xur
