// The weir block: the weirs' cells, coefficients and crests.
//
//   WEIR_BEGIN
//   NUMBER_WEIRS 2
//   NUM_CELL_WEIRS 4 1              cells per weir -> weir_cell_off 0, 4, 5
//   CELLS 2001 2002 2003 2004 3010
//   DISTRIBUTION_COEFFICIENT 1 1 1 1 1
//   ORIENTATION 2 1
//   FLOW_COEFFICIENT 0.8 0.6 0.7 0.9  (with, against) the orientation, weir after weir
//   CREST_ELEVATION 0.5 0.2
//   METH 1 2
//   WEIR_END

#include <algorithm>
#include <string>
#include <type_traits>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "structures/block_cards.h"
#include "structures/struct_blocks.h"

namespace xur {

namespace {

constexpr int max_lines = 30;
constexpr int keyword_width = 34;

struct weir_reader {
  model_run& run;
  card_stream& cards;
  int ncells = 0;  // N: weir cells of the block (0 until NUM_CELL_WEIRS)

  weir_data& w() { return run.structures.weirs; }
  int nweirs() { return run.structures.nweir; }

  void needs(const std::string& keyword, const char* first) {
    if (!w().cards.has(first)) card_out_of_place(run.diag, keyword, std::string(first) + " must come first");
  }
  void once(const std::string& keyword) {
    if (w().cards.has(keyword)) card_out_of_place(run.diag, keyword, keyword + " was given already");
  }
  // Marks a per-weir or per-cell card as read once the count it reads by
  // is known (before that it reads nothing).
  void read_by(const std::string& keyword, const char* count_card) {
    if (w().cards.has(count_card)) w().cards.given.insert(keyword);
  }

  void number(const std::string& keyword) {
    once(keyword);
    int n = block_values(run.diag, cards).next_integer();
    n = std::max(n, 0);  // a negative count defines no weir
    run.structures.nweir = n;
    weir_data& t = w();
    t.weir_cell_off.reset(n);
    t.weir_orient.resize(n);
    t.weir_type.resize(n);
    t.weir_meth.resize(n);
    t.weir_flow_coef.resize(n, 2);
    t.weir_crest_elev.resize(n);
    t.weir_dir_from.resize(n);
    t.weir_dir_to.resize(n);
    t.weir_flow.resize(n);
    t.cards.given.insert(keyword);
  }

  void cells_per_weir(const std::string& keyword) {
    needs(keyword, "NUMBER_WEIRS");
    once(keyword);
    block_values values(run.diag, cards);
    weir_data& t = w();
    t.weir_cell_off.set_counts(values.integers(nweirs()));
    ncells = std::max(t.weir_cell_off.total(), 0);
    t.weir_cells.resize(ncells);
    t.weir_q.resize(ncells);
    t.weir_dist_coef.resize(ncells);
    t.weir_dq_down.resize(ncells);
    t.weir_dq_up.resize(ncells);
    t.cards.given.insert(keyword);
  }

  template <class T>
  void fill(const std::string& keyword, array1<T>& a, int n, const char* count_card) {
    block_values values(run.diag, cards);
    for (int i = 1; i <= n; ++i) {
      if constexpr (std::is_same_v<T, int>) {
        a(i) = values.next_integer();
      } else {
        a(i) = values.next_real();
      }
    }
    read_by(keyword, count_card);
  }
  template <class T>
  void per_cell(const std::string& keyword, array1<T>& a) {
    fill(keyword, a, ncells, "NUM_CELL_WEIRS");
  }
  template <class T>
  void per_weir(const std::string& keyword, array1<T>& a) {
    fill(keyword, a, nweirs(), "NUMBER_WEIRS");
  }

  void flow_coefficients(const std::string& keyword) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= nweirs(); ++k) {
      w().weir_flow_coef(k, 1) = values.next_real();
      w().weir_flow_coef(k, 2) = values.next_real();
    }
    read_by(keyword, "NUMBER_WEIRS");
  }

  void meth(const std::string& keyword) {
    per_weir(keyword, w().weir_meth);
    w().weir_dq_down.fill(0.0f);
    w().weir_dq_up.fill(0.0f);
  }

  void read_block() {
    block_lines lines(run.diag, cards, max_lines, keyword_width, "WEIR_BEGIN", "WEIR_END");
    while (lines.next()) {
      const std::string& key = lines.keyword();
      weir_data& t = w();
      if (key == "NUMBER_WEIRS") {
        number(key);
      } else if (key == "NUM_CELL_WEIRS") {
        cells_per_weir(key);
      } else if (key == "CELLS") {
        per_cell(key, t.weir_cells);
      } else if (key == "DISTRIBUTION_COEFFICIENT") {
        per_cell(key, t.weir_dist_coef);
      } else if (key == "ORIENTATION") {
        per_weir(key, t.weir_orient);
      } else if (key == "TYPE") {
        per_weir(key, t.weir_type);
      } else if (key == "FLOW_COEFFICIENT") {
        flow_coefficients(key);
      } else if (key == "CREST_ELEVATION") {
        per_weir(key, t.weir_crest_elev);
      } else if (key == "METH") {
        meth(key);
      } else if (key == "WEIR_END") {
        break;
      } else {
        std::string padded = key;
        padded.resize(keyword_width, ' ');
        report_unknown_card(run.diag, padded);
      }
    }
    // From the orientations the block ends with, whatever the order of its
    // ORIENTATION and METH cards.
    set_directions(w().weir_orient, w().weir_dir_to, w().weir_dir_from);
  }
};

}  // namespace

void read_weir_block(model_run& run, card_stream& cards) {
  define_once(run.diag, run.structures.weirs.cards, cards.keyword(), "weirs");
  weir_reader{run, cards}.read_block();
}

}  // namespace xur
