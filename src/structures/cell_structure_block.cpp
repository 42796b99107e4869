/*
 * Fills the arrays of a structure type that owns runs of cells, one card at a time. The count card
 * sizes the per-structure arrays, the cells-per-structure card then sizes the per-cell ones, and
 * later cards fill them to those lengths. Derived types join in through virtual hooks for their
 * own sizes, resets and keywords. The set of given cards is the shared state that enforces this
 * order, and directions are derived once the end card is reached.
 */
#include "structures/cell_structure_block.h"

#include <algorithm>
#include <type_traits>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "structures/block_cards.h"

namespace xur {

// a_ holds references, so every read writes straight into the caller's record, which must outlive
// this object.
cell_structure_block::cell_structure_block(diag_state& d, card_stream& cards, const cell_block_names& names,
                                           const cell_structure_arrays& a)
    : d_(d), cards_(cards), names_(names), a_(a) {}

void cell_structure_block::needs(const std::string& keyword, const char* first) {
  if (!a_.cards.has(first)) card_out_of_place(d_, keyword, std::string(first) + " must come first");
}

void cell_structure_block::once(const std::string& keyword) {
  if (a_.cards.has(keyword)) card_out_of_place(d_, keyword, keyword + " was given already");
}

void cell_structure_block::read_by(const std::string& keyword, const char* count_card) {
  // Tests the count card and not the values read, so a count of 0 still marks the card as given.
  if (a_.cards.has(count_card)) a_.cards.given.insert(keyword);
}

void cell_structure_block::number(const std::string& keyword) {
  once(keyword);
  block_values values(d_, cards_);
  int n = values.next_integer();
  values.unit_word();
  n = std::max(n, 0);  // a negative count defines no structure
  a_.count = n;
  a_.cell_off.reset(n);
  a_.orient.resize(n);
  a_.meth.resize(n);
  a_.flow_coef.resize(n, 2);
  a_.dir_from.resize(n);
  a_.dir_to.resize(n);
  a_.flow.resize(n);
  size_own(n);
  a_.cards.given.insert(keyword);
}

void cell_structure_block::cells_per_structure(const std::string& keyword) {
  // The count decides how many numbers this card holds, so it must be known first.
  needs(keyword, names_.count_card);
  once(keyword);
  block_values values(d_, cards_);
  // For two structures, counts 3 and 2 give ncells_ = 5: CELLS then reads five numbers, the first
  // three for structure 1.
  a_.cell_off.set_counts(values.integers(a_.count));
  values.unit_word();
  ncells_ = std::max(a_.cell_off.total(), 0);
  a_.cells.resize(ncells_);
  a_.q.resize(ncells_);
  a_.dist_coef.resize(ncells_);
  a_.dq_down.resize(ncells_);
  a_.dq_up.resize(ncells_);
  size_own_cells(ncells_);
  a_.cards.given.insert(keyword);
}

// Shared by the integer and real cards; if constexpr drops the branch that does not fit, as
// convert accepts real arrays only. The array must already hold n values.
template <class T>
void cell_structure_block::fill(const std::string& keyword, array1<T>& a, int n, const char* count_card,
                                std::string_view unit) {
  block_values values(d_, cards_);
  for (int i = 1; i <= n; ++i) {
    if constexpr (std::is_same_v<T, int>) {
      a(i) = values.next_integer();
    } else {
      a(i) = values.next_real();
    }
  }
  if constexpr (std::is_same_v<T, int>) {
    values.unit_word();
  } else {
    values.convert(a, unit);
  }
  read_by(keyword, count_card);
}

void cell_structure_block::per_structure(const std::string& keyword, array1<int>& a) {
  fill(keyword, a, a_.count, names_.count_card);
}

void cell_structure_block::per_structure(const std::string& keyword, array1<real>& a, std::string_view unit) {
  fill(keyword, a, a_.count, names_.count_card, unit);
}

void cell_structure_block::flow_coefficients(const std::string& keyword) {
  block_values values(d_, cards_);
  for (int k = 1; k <= a_.count; ++k) {
    // Values come in pairs: 0.6 0.4 0.7 0.5 gives structure 1 the pair 0.6 and 0.4, structure 2
    // the pair 0.7 and 0.5.
    a_.flow_coef(k, 1) = values.next_real();
    a_.flow_coef(k, 2) = values.next_real();
  }
  values.unit_word();
  read_by(keyword, names_.count_card);
}

void cell_structure_block::meth(const std::string& keyword) {
  per_structure(keyword, a_.meth);
  a_.dq_down.fill(0.0f);
  a_.dq_up.fill(0.0f);
  clear_own_at_meth();
}

void cell_structure_block::read_block() {
  read_block_lines(d_, cards_, max_lines, keyword_width, names_.begin_card, names_.end_card, names_.begin_card,
                   [&](const std::string& key) {
    if (key == names_.count_card) {
      number(key);
    } else if (key == names_.cells_card) {
      cells_per_structure(key);
    } else if (key == "CELLS") {
      // Noted before fill, which may move the stream on to continuation lines and so change the
      // line number.
      a_.cards.cells_place = "line " + std::to_string(cards_.line_number()) + " of " + cards_.name();
      fill(key, a_.cells, ncells_, names_.cells_card);
    } else if (key == "DISTRIBUTION_COEFFICIENT") {
      fill(key, a_.dist_coef, ncells_, names_.cells_card);
    } else if (key == "ORIENTATION") {
      per_structure(key, a_.orient);
    } else if (key == "FLOW_COEFFICIENT") {
      flow_coefficients(key);
    } else if (key == "METH") {
      meth(key);
    } else {
      // Shared keywords are matched first, so a derived type cannot override them; its false
      // result stops the run as an unknown keyword.
      return own_card(key);
    }
    return true;
  });
  // From the orientations the block ends with, whatever the order of its
  // ORIENTATION and METH cards.
  set_directions(a_.orient, a_.dir_to, a_.dir_from);
}

}  // namespace xur
