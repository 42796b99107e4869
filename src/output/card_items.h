#pragma once
// Required values of a card line read by the output card routines
// themselves: a value that is missing (or cut off by a "/") or cannot be
// read stops the run naming the card.

#include <string_view>

#include "frame/card_values.h"
#include "frame/free_format.h"

namespace xur {

template <class T>
void required_item(diag_state& d, free_input& in, std::string_view card_line, T& value) {
  int status = in.item(value);
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) card_value_error(d, card_line, status);
}

template <class T>
void required_item(diag_state& d, free_input& in, std::string_view card_line, T& value, int width) {
  int status = in.item(value, width);
  if (status != read_ok) card_value_error(d, card_line, status);
}

}  // namespace xur
