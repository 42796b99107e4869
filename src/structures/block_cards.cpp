/*
 * Reads the numbers and words of structure cards and stops the run on one that is missing or
 * unreadable. A card walk hands each keyword to a callback, which builds a block_values on the
 * same card stream; that reader steps past the keyword, then takes values in order, pulling
 * further lines from the shared stream when numbers run over. The stream therefore stands on the
 * last line used when the walk resumes. The closing functions guard against a second definition
 * and derive flow directions.
 */
#include "structures/block_cards.h"

#include <cmath>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "grid/grid_record.h"
#include "structures/struct_card_table.h"

namespace xur {

namespace {

// True when the line's first item is a number: the line may carry on the
// values of the card before it.
bool begins_with_number(const std::string& line) {
  free_input in(line);
  in.start_read();
  std::string first;
  if (in.item(first) != read_ok) return false;
  double value = 0.0;
  return parse_real(first, value);
}

bool has_items(const std::string& line) { return line.find_first_not_of(" \t") != std::string::npos; }

}  // namespace

void read_block_lines(diag_state& d, card_stream& cards, int limit, int keyword_width, const char* begin_card,
                      const char* end_card, std::string_view within,
                      const std::function<bool(const std::string& keyword)>& on_line) {
  card_block block;
  block.begin = begin_card;
  block.ends = {end_card};
  block.limit = limit;
  block.limit_rule = "  Its own lines count, comments and blank lines included; lines that carry on a card's values do not";
  block.keyword_width = keyword_width;
  block.keywords = table_of(struct_card_table);
  block.within = within;
  walk_card_block(d, cards, block,
                  [&](const std::string& keyword) { return on_line(keyword) ? block_line::taken : block_line::unknown; });
}

// The card's line is copied because continuation moves the stream on, and messages must still name
// the card. The keyword is consumed here so that the first read gives a value.
block_values::block_values(diag_state& d, card_stream& cards)
    : d_(d), cards_(cards), card_line_(cards.line()), in_(cards.line()) {
  in_.start_read();
  std::string keyword;
  in_.item(keyword);
}

void block_values::stop(int status, const std::string& detail) {
  const char* what = status == read_bad ? "  Invalid Card Value" : "  Missing Card Value";
  if (detail.empty()) diag_error(d_, "Invalid Card Specification: ", card_line_, what);
  diag_error(d_, "Invalid Card Specification: ", card_line_, what, detail);
}

void block_values::continue_if_needed() {
  for (;;) {
    // Looks ahead on the current line without consuming: a copy reads on.
    free_input probe = in_;
    std::string item;
    if (probe.item(item) != read_end) return;
    if (!cards_.next_line()) stop(read_end, "  The card file ends before all values are read");
    const std::string& line = cards_.line();
    if (!has_items(line)) continue;
    if (!begins_with_number(line)) {
      stop(read_end, "  The next line does not begin with a number: " + line);
    }
    // Never set back to true: once numbers have run over, next_word and own_integer refuse to
    // read.
    own_line_ = false;
    in_ = free_input(line);
    in_.start_read();
  }
}

int block_values::next_integer() {
  continue_if_needed();
  int value = 0;
  const int status = in_.item(value);
  if (status != read_ok) stop(status);
  // A read ended by a slash can still report read_ok, so it is tested apart and stops as a missing
  // value.
  if (in_.slash_ended()) stop(read_end);
  return value;
}

int block_values::own_integer() {
  // Probed before next_integer, which would otherwise move on to the next line by itself.
  free_input probe = in_;
  std::string item;
  if (!own_line_ || probe.item(item) == read_end) {
    stop(read_end, "  Counts, offsets and operation types are read from the card's own line");
  }
  return next_integer();
}

real block_values::next_real() {
  continue_if_needed();
  real value = 0.0f;
  const int status = in_.item(value);
  if (status != read_ok) stop(status);
  if (in_.slash_ended()) stop(read_end);
  return value;
}

std::string block_values::next_word(int width) {
  std::string word;
  const int status = own_line_ ? in_.item(word, width) : read_end;
  if (status != read_ok) stop(status, "  One word per structure is read from the card's own line");
  return word;
}

std::vector<int> block_values::integers(int n) {
  std::vector<int> v;
  for (int k = 0; k < n; ++k) v.push_back(next_integer());
  return v;
}

std::vector<std::string> block_values::words(int n, int width) {
  std::vector<std::string> v;
  for (int k = 0; k < n; ++k) v.push_back(next_word(width));
  return v;
}

unit_conversion block_values::unit_word(std::string_view unit) {
  // Reads from where the last number ended, so it must follow all the numbers of the card.
  return card_unit_word(d_, cards_, in_, unit);
}

void block_values::convert(array1<real>& a, std::string_view unit) {
  const unit_conversion c = unit_word(unit);
  // Factor 1 and offset 0 leave the numbers exactly as read; after any other conversion, a result
  // that is not finite stops the run.
  if (c.factor == 1.0f && c.offset == 0.0f) return;
  for (real& v : a) {
    v = v * c.factor + c.offset;
    if (!std::isfinite(v)) stop(read_bad);
  }
}

void card_out_of_place(diag_state& d, const std::string& keyword, const std::string& why) {
  diag_error(d, "Structure card out of place: " + keyword, "  " + why);
}

void define_once(diag_state& d, structure_cards& cards, const std::string& keyword, const std::string& what,
                 const std::string& place) {
  // An empty defined_by marks a type not yet defined. It is tested before being overwritten, so
  // the message can name the earlier card.
  if (!cards.defined_by.empty()) {
    card_out_of_place(d, keyword, "The " + what + " are defined already, by " + cards.defined_by);
  }
  cards.defined_by = keyword;
  cards.place = place;
}

void set_directions(const array1<int>& orient, array1<int>& dir_to, array1<int>& dir_from) {
  for (int k = 1; k <= orient.size(); ++k) {
    dir_to(k) = orient(k);
    // The range test keeps other codes away from opposite_face, while dir_to takes them unchanged.
    // Both direction arrays must already be as long as orient.
    if (orient(k) >= face_north && orient(k) <= face_west) dir_from(k) = opposite_face(orient(k));
  }
}

}  // namespace xur
