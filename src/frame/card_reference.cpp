#include "frame/card_reference.h"

#include <algorithm>

namespace xur {

std::vector<std::string_view> names_of_card(const card_ref& row) {
  std::vector<std::string_view> names{row.name};
  std::string_view rest = row.synonyms;
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find(' '), rest.size());
    names.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return names;
}

std::vector<std::string_view> block_keywords(card_table table, std::string_view within) {
  std::vector<std::string_view> names;
  for (const card_ref& row : table) {
    if (row.within != within) continue;
    for (std::string_view name : names_of_card(row)) names.push_back(name);
  }
  return names;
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
