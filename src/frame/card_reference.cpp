#include "frame/card_reference.h"

namespace xur {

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
