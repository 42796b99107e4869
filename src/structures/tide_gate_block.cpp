// The tide gate block: the gates' cells, coefficients and geometry, and
// inside it the schedule block that says when each gate opens.
//
//   TIDE_GATE_BEGIN
//   NUMBER_TIDE_GATE 2
//   NUM_CELL_TIDE_GATE 3 2          cells per gate -> gate_cell_off 0, 3, 5
//   CELLS 1201 1202 1203 4410 4411
//   ...
//   SCHEDULE_BEGIN
//   OPERATION_TYPE REG DES          one word per gate, its first three letters count
//   NUM_CONTROL_ELEMENT 3 4         elements per gate -> gate_ctrl_off 0, 3, 7
//   REG_START_TIME 0.0              each REG_ card fills the next position
//   REG_OPEN_FREQUENCY 12.42
//   REG_OPEN_DURATION 6.0
//   DES_START_TIME 24.0 48.0        every second position from the next one on
//   DES_OPEN_DURATION 2.0 3.0
//   SCHEDULE_END
//   TIDE_GATE_END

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

constexpr int max_lines = 30;     // of the gate block, and of the schedule block
constexpr int keyword_width = 34;
constexpr int op_word_width = 100;

struct gate_reader {
  model_run& run;
  card_stream& cards;
  int ncells = 0;     // N: gate cells of the block (0 until NUM_CELL_TIDE_GATE)
  int position = 0;   // c: the last control element filled
  int nelements = 0;  // T: control elements of all gates (0 until NUM_CONTROL_ELEMENT)

  structure_records& s() { return run.structures; }
  tide_gate_data& g() { return run.structures.gates; }
  int ngates() { return s().ntidegate; }

  void needs(const std::string& keyword, const char* first) {
    if (!g().cards.has(first)) card_out_of_place(run.diag, keyword, std::string(first) + " must come first");
  }
  void once(const std::string& keyword) {
    if (g().cards.has(keyword)) card_out_of_place(run.diag, keyword, keyword + " was given already");
  }
  // Marks a per-gate or per-cell card as read once the count it reads by
  // is known (before that it reads nothing).
  void read_by(const std::string& keyword, const char* count_card) {
    if (g().cards.has(count_card)) g().cards.given.insert(keyword);
  }

  void number(const std::string& keyword) {
    once(keyword);
    int n = block_values(run.diag, cards).next_integer();
    n = std::max(n, 0);  // a negative count defines no gate
    s().ntidegate = n;
    tide_gate_data& t = g();
    t.gate_cell_off.reset(n);
    t.gate_orient.resize(n);
    t.gate_meth.resize(n);
    t.gate_flow_coef.resize(n, 2);
    t.gate_bottom_elev.resize(n);
    t.gate_dir_from.resize(n);
    t.gate_dir_to.resize(n);
    t.gate_open_height.resize(n);
    t.gate_flow.resize(n);
    t.cards.given.insert(keyword);
  }

  void cells_per_gate(const std::string& keyword) {
    needs(keyword, "NUMBER_TIDE_GATE");
    once(keyword);
    block_values values(run.diag, cards);
    tide_gate_data& t = g();
    t.gate_cell_off.set_counts(values.integers(ngates()));
    ncells = std::max(t.gate_cell_off.total(), 0);
    t.gate_cells.resize(ncells);
    t.gate_open.resize(ncells);
    t.gate_q.resize(ncells);
    t.gate_dist_coef.resize(ncells);
    t.gate_dq_down.resize(ncells);
    t.gate_dq_up.resize(ncells);
    t.gate_cond.resize(ncells);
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
    fill(keyword, a, ncells, "NUM_CELL_TIDE_GATE");
  }
  template <class T>
  void per_gate(const std::string& keyword, array1<T>& a) {
    fill(keyword, a, ngates(), "NUMBER_TIDE_GATE");
  }

  void flow_coefficients(const std::string& keyword) {
    block_values values(run.diag, cards);
    for (int k = 1; k <= ngates(); ++k) {
      g().gate_flow_coef(k, 1) = values.next_real();
      g().gate_flow_coef(k, 2) = values.next_real();
    }
    read_by(keyword, "NUMBER_TIDE_GATE");
  }

  void meth(const std::string& keyword) {
    per_gate(keyword, g().gate_meth);
    g().gate_dq_down.fill(0.0f);
    g().gate_dq_up.fill(0.0f);
    g().gate_cond.fill(0.0f);
  }

  // The schedule block, read inside the gate block; its lines do not count
  // toward the gate block's limit.
  void schedule(const std::string& keyword) {
    needs(keyword, "NUMBER_TIDE_GATE");
    once(keyword);
    tide_gate_data& t = g();
    t.gate_op_type.resize(ngates());
    t.gate_ctrl_off.reset(ngates());
    t.cards.given.insert(keyword);

    block_lines lines(run.diag, cards, max_lines, keyword_width, "SCHEDULE_BEGIN", "SCHEDULE_END");
    while (lines.next()) {
      const std::string& key = lines.keyword();
      if (key == "OPERATION_TYPE") {
        operation_types(key);
      } else if (key == "NUM_CONTROL_ELEMENT") {
        elements_per_gate(key);
      } else if (key == "REG_START_TIME" || key == "REG_OPEN_FREQUENCY" || key == "REG_OPEN_DURATION") {
        regular_element(key);
      } else if (key == "DES_START_TIME" || key == "DES_OPEN_DURATION") {
        designated_elements(key);
      } else if (key == "SCHEDULE_END") {
        return;
      } else {
        report_unknown(key);
      }
    }
  }

  void operation_types(const std::string& keyword) {
    block_values values(run.diag, cards);
    const auto words = values.words(ngates(), op_word_width);
    for (int k = 1; k <= ngates(); ++k) {
      const std::string head = words[static_cast<std::size_t>(k - 1)].substr(0, 3);
      g().gate_op_type(k) = head == "REG"   ? gate_regular
                            : head == "DES" ? gate_designated
                            : head == "EBB" ? gate_ebb
                                            : gate_always_open;
    }
    g().cards.given.insert(keyword);
  }

  void elements_per_gate(const std::string& keyword) {
    once(keyword);
    block_values values(run.diag, cards);
    tide_gate_data& t = g();
    t.gate_ctrl_off.set_counts(values.integers(ngates()));
    nelements = t.gate_ctrl_off.total();
    t.gate_ctrl.resize(std::max(nelements, 0));
    position = 0;
    t.cards.given.insert(keyword);
  }

  // The card names the value, but its place is the next position: a
  // regular gate gives start, period and duration in this order.
  void regular_element(const std::string& keyword) {
    needs(keyword, "NUM_CONTROL_ELEMENT");
    if (position + 1 > nelements) {
      card_out_of_place(run.diag, keyword,
                        "More control elements than NUM_CONTROL_ELEMENT gives (" + std::to_string(nelements) + ")");
    }
    const real value = block_values(run.diag, cards).next_real();
    ++position;
    g().gate_ctrl(position) = value;
    g().cards.given.insert(keyword);
  }

  // Fills every second position from the next one to the end of the list:
  // the start times (or durations) of all designated periods still to come.
  void designated_elements(const std::string& keyword) {
    needs(keyword, "NUM_CONTROL_ELEMENT");
    block_values values(run.diag, cards);
    ++position;
    for (int c = position; c <= nelements; c += 2) g().gate_ctrl(c) = values.next_real();
    g().cards.given.insert(keyword);
  }

  void report_unknown(const std::string& keyword) {
    std::string padded = keyword;
    padded.resize(keyword_width, ' ');
    report_unknown_card(run.diag, padded);
  }

  void read_block() {
    block_lines lines(run.diag, cards, max_lines, keyword_width, "TIDE_GATE_BEGIN", "TIDE_GATE_END");
    while (lines.next()) {
      const std::string& key = lines.keyword();
      tide_gate_data& t = g();
      if (key == "NUMBER_TIDE_GATE") {
        number(key);
      } else if (key == "NUM_CELL_TIDE_GATE") {
        cells_per_gate(key);
      } else if (key == "CELLS") {
        per_cell(key, t.gate_cells);
      } else if (key == "DISTRIBUTION_COEFFICIENT") {
        per_cell(key, t.gate_dist_coef);
      } else if (key == "ORIENTATION") {
        per_gate(key, t.gate_orient);
      } else if (key == "FLOW_COEFFICIENT") {
        flow_coefficients(key);
      } else if (key == "OPEN_HEIGHT") {
        per_gate(key, t.gate_open_height);
      } else if (key == "BOTTOM_ELEVATION") {
        per_gate(key, t.gate_bottom_elev);
      } else if (key == "METH") {
        meth(key);
      } else if (key == "SCHEDULE_BEGIN") {
        schedule(key);
      } else if (key == "TIDE_GATE_END") {
        break;
      } else {
        report_unknown(key);
      }
    }
    // From the orientations the block ends with, whatever the order of its
    // ORIENTATION and METH cards.
    set_directions(g().gate_orient, g().gate_dir_to, g().gate_dir_from);
  }
};

}  // namespace

void read_tide_gate_block(model_run& run, card_stream& cards) {
  define_once(run.diag, run.structures.gates.cards, cards.keyword(), "tide gates");
  gate_reader{run, cards}.read_block();
}

}  // namespace xur
