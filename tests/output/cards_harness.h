#pragma once
// A run that hears only the output cards: each line of a card text is
// offered to out_cards as the card loop offers it, and the keywords the
// output module does not claim are kept in order.

#include <memory>
#include <string>
#include <vector>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "output/out_cards.h"
#include "run/model_run.h"
#include "support/diag_capture.h"

namespace xur::test {

struct output_cards_run {
  captured_diag cap;
  std::unique_ptr<model_run> run = std::make_unique<model_run>();
  std::vector<std::string> unclaimed;
  // The card tables the cards are read against, as the program reads them;
  // none by default.
  const card_references* refs = nullptr;

  explicit output_cards_run(const std::string& flow_path = "/data/bay/") {
    run->diag.console = cap.console.io();
    run->diag.diag_file = cap.diag.diag_file;
    run->files.flow_path = flow_path;
    out_default(*run);
  }

  void read(const std::string& text) {
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    cards.use_references(refs);
    while (cards.next_line()) {
      const std::string keyword = cards.keyword();
      if (keyword.empty() || keyword[0] == '!' || keyword[0] == '#') continue;
      if (!out_cards(*run, cards, keyword)) unclaimed.push_back(keyword);
    }
  }

  const output_records& out() const { return run->output; }
  std::vector<std::string> console() const { return cap.lines(); }
  std::vector<std::string> file() const { return cap.file(); }
};

}  // namespace xur::test
