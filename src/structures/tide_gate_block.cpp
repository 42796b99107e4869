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
#include <cmath>
#include <string>
#include <vector>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "structures/block_cards.h"
#include "structures/cell_structure_block.h"
#include "structures/struct_blocks.h"

namespace xur {

namespace {

constexpr int op_word_width = 100;

struct gate_reader : cell_structure_block {
  model_run& run;
  int position = 0;   // c: the last control element filled
  int nelements = 0;  // T: control elements of all gates (0 until NUM_CONTROL_ELEMENT)

  gate_reader(model_run& r, card_stream& cards)
      : cell_structure_block(r.diag, cards,
                             {"TIDE_GATE_BEGIN", "TIDE_GATE_END", "NUMBER_TIDE_GATE", "NUM_CELL_TIDE_GATE"},
                             shared_arrays(r.structures)),
        run(r) {}

  static cell_structure_arrays shared_arrays(structure_records& s) {
    tide_gate_data& t = s.gates;
    return {s.ntidegate,    t.gate_cell_off,  t.gate_cells,  t.gate_dist_coef, t.gate_q,
            t.gate_dq_down, t.gate_dq_up,     t.gate_orient, t.gate_flow_coef, t.gate_meth,
            t.gate_dir_to,  t.gate_dir_from,  t.gate_flow,   t.cards};
  }

  tide_gate_data& g() { return run.structures.gates; }
  int ngates() { return run.structures.ntidegate; }

  void size_own(int n) override {
    g().gate_bottom_elev.resize(n);
    g().gate_open_height.resize(n);
  }
  void size_own_cells(int ncells) override {
    g().gate_open.resize(ncells);
    g().gate_cond.resize(ncells);
  }
  void clear_own_at_meth() override { g().gate_cond.fill(0.0f); }

  bool own_card(const std::string& key) override {
    if (key == "OPEN_HEIGHT") {
      per_structure(key, g().gate_open_height, "m");
    } else if (key == "BOTTOM_ELEVATION") {
      per_structure(key, g().gate_bottom_elev, "m");
    } else if (key == "SCHEDULE_BEGIN") {
      schedule(key);
    } else {
      return false;
    }
    return true;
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

    read_block_lines(run.diag, cards_, max_lines, keyword_width, "SCHEDULE_BEGIN", "SCHEDULE_END",
                     "TIDE_GATE_BEGIN / SCHEDULE_BEGIN", [&](const std::string& key) {
      if (key == "OPERATION_TYPE") {
        operation_types(key);
      } else if (key == "NUM_CONTROL_ELEMENT") {
        elements_per_gate(key);
      } else if (key == "REG_START_TIME" || key == "REG_OPEN_FREQUENCY" || key == "REG_OPEN_DURATION") {
        regular_element(key);
      } else if (key == "DES_START_TIME" || key == "DES_OPEN_DURATION") {
        designated_elements(key);
      } else {
        return false;
      }
      return true;
    });
  }

  void operation_types(const std::string& keyword) {
    block_values values(run.diag, cards_);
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
    block_values values(run.diag, cards_);
    tide_gate_data& t = g();
    t.gate_ctrl_off.set_counts(values.integers(ngates()));
    values.unit_word();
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
    // Hours; a time word after the value is converted to them.
    block_values values(run.diag, cards_);
    real value = values.next_real();
    const unit_conversion c = values.unit_word("hrs");
    value = value * c.factor + c.offset;
    if (!std::isfinite(value)) card_value_error(run.diag, cards_.line(), read_bad);
    ++position;
    g().gate_ctrl(position) = value;
    g().cards.given.insert(keyword);
  }

  // Fills every second position from the next one to the end of the list:
  // the start times (or durations) of all designated periods still to come.
  void designated_elements(const std::string& keyword) {
    needs(keyword, "NUM_CONTROL_ELEMENT");
    block_values values(run.diag, cards_);
    ++position;
    std::vector<real> times;
    for (int c = position; c <= nelements; c += 2) times.push_back(values.next_real());
    // Hours; a time word after the values is converted to them.
    const unit_conversion u = values.unit_word("hrs");
    int c = position;
    for (real t : times) {
      const real hours = t * u.factor + u.offset;
      if (!std::isfinite(hours)) card_value_error(run.diag, cards_.line(), read_bad);
      g().gate_ctrl(c) = hours;
      c += 2;
    }
    g().cards.given.insert(keyword);
  }
};

}  // namespace

void read_tide_gate_block(model_run& run, card_stream& cards) {
  define_once(run.diag, run.structures.gates.cards, cards.keyword(), "tide gates", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  gate_reader(run, cards).read_block();
}

}  // namespace xur
