/*
 * Answers questions about the card tables: which names and options a row has, which keywords
 * belong to a block, and whether a number fits a range. The lookups scan the rows in table order
 * and split the blank-separated fields on each call. The views returned point into the rows' own
 * text, so that text must outlive them.
 */
#include "frame/card_reference.h"

#include <algorithm>
#include <cmath>

namespace xur {

namespace {

// Appends the blank-separated words of `list`.
void append_words(std::vector<std::string_view>& words, std::string_view list) {
  while (!list.empty()) {
    const std::size_t start = list.find_first_not_of(' ');
    // Nothing but blanks is left, so trailing blanks add no empty word.
    if (start == std::string_view::npos) break;
    list.remove_prefix(start);
    // The last word has no blank after it, and min turns the npos from find into the remaining
    // length. "AB  CD" gives "AB", then "CD".
    const std::size_t end = std::min(list.find(' '), list.size());
    words.push_back(list.substr(0, end));
    list.remove_prefix(end);
  }
}

}  // namespace

std::vector<std::string_view> names_of_card(const card_ref& row) {
  std::vector<std::string_view> names{row.name};
  append_words(names, row.synonyms);
  return names;
}

std::vector<std::string_view> options_of_card(const card_ref& row) {
  std::vector<std::string_view> options;
  append_words(options, row.options);
  return options;
}

std::vector<std::string_view> card_options(card_table table, std::string_view name, std::string_view within) {
  for (const card_ref& row : table) {
    // The block must match exactly, since the same name may stand in several blocks. The first
    // matching row wins, and an empty result can also mean a row without options.
    if (row.within != within) continue;
    const std::vector<std::string_view> names = names_of_card(row);
    if (std::find(names.begin(), names.end(), name) != names.end()) return options_of_card(row);
  }
  return {};
}

std::vector<std::string_view> block_keywords(card_table table, std::string_view within) {
  std::vector<std::string_view> names;
  for (const card_ref& row : table) {
    if (row.within != within) continue;
    for (std::string_view name : names_of_card(row)) names.push_back(name);
  }
  return names;
}

std::string_view card_range_name(card_range r) {
  switch (r) {
    case card_range::any: return "";
    case card_range::positive: return "more than 0";
    case card_range::at_least_zero: return "0 or more";
    case card_range::fraction: return "0 to 1";
    case card_range::count: return "a whole count, 0 or more";
  }
  // Reached just for a value that is none of the enumerators.
  return "";
}

bool in_card_range(card_range r, double value) {
  switch (r) {
    case card_range::any: return true;
    case card_range::positive: return value > 0.0;
    case card_range::at_least_zero: return value >= 0.0;
    case card_range::fraction: return value >= 0.0 && value <= 1.0;
    // 2.0 equals its floor and passes; 2.5 floors to 2 and fails. NaN fails these comparisons, so
    // "any" is the one range that lets it through.
    case card_range::count: return value >= 0.0 && std::floor(value) == value;
  }
  return true;
}

std::string_view card_value_name(card_value v) {
  switch (v) {
    case card_value::none: return "none";
    case card_value::real: return "real";
    case card_value::integer: return "integer";
    case card_value::on_off: return "ON/OFF";
    case card_value::word: return "word";
    case card_value::file: return "file";
    case card_value::dataset: return "file, dataset";
    case card_value::date_time: return "date time";
    case card_value::numbers: return "numbers";
    case card_value::words: return "words";
    case card_value::block: return "block";
  }
  return "";
}

}  // namespace xur
