#pragma once
// A captured run with the sediment defaults whose cards are offered to the
// sediment card routine as the card loop offers them.

#include <string>
#include <vector>

#include "frame/card_values.h"
#include "run/model_run.h"
#include "sediment/sed_cards.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"

namespace xur::test {

struct sed_run : captured_run {
  std::vector<std::string> unclaimed;

  sed_run() : captured_run("sediment") {
    run->files.flow_path = dir.path() + "/";
    run->files.grid_file = dir.file("case_grid.h5");
    sed_default(*run);
  }

  // Offers each card line to the sediment card routine; keeps the keywords
  // it does not claim. A fatal stop propagates.
  void read(const std::string& text) {
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      const std::string keyword = cards.keyword();
      if (keyword.empty() || keyword[0] == '!' || keyword[0] == '#') continue;
      if (keyword == "END_PARAMETERS") break;
      if (!sed_cards(*run, cards, keyword)) unclaimed.push_back(keyword);
    }
  }

  // Reads the cards expecting a fatal stop; false when none came.
  bool read_stops(const std::string& text) {
    try {
      read(text);
    } catch (const fatal_stop&) {
      return true;
    }
    return false;
  }

  sed_params& s() { return run->sediment.settings; }
  sed_bnd_inputs& inputs() { return run->sediment.inputs; }
  sed_class_table& classes() { return run->sediment.class_table; }
  sed_layer_table& layers() { return run->sediment.layer_table; }
  sed_class_record& classes(int k) { return run->sediment.class_table(k); }
  sed_layer_record& layers(int k) { return run->sediment.layer_table(k); }
};

// The lines of a message as tokens, so that numbers written in free format
// compare by value text rather than by their blanks.
inline std::vector<std::vector<std::string>> token_lines(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const auto& l : lines) out.push_back(tokens(l));
  return out;
}

// True when the lines stand, compared by token, consecutively in the output.
inline bool has_tokens(const std::vector<std::string>& output, const std::vector<std::string>& expected) {
  const auto all = token_lines(output);
  const auto want = token_lines(expected);
  for (std::size_t i = 0; i + want.size() <= all.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < want.size() && same; ++j) same = all[i + j] == want[j];
    if (same) return true;
  }
  return false;
}

}  // namespace xur::test
