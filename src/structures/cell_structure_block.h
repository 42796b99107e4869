#pragma once
// The reading that the tide gate block and the weir block share. Both types
// own runs of cells: a count card, a card of cells per structure (giving
// the cumulative offsets and the block's cell total N), the cells and their
// distribution coefficients, an orientation, two flow coefficients and a
// method per structure, and directions derived from the orientations when
// the block ends. A block reader names its record's shared arrays and its
// cards, sizes its own arrays and reads its own cards; the rest is read
// here, so a gate and a weir read the same card in the same way.
//
// A per-structure card reads max(count, 0) values and a per-cell card N;
// before the card that gives the count, such a card reads nothing and is
// not marked as given. The count and cells-per-structure cards come once.

#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "structures/structure_records.h"

namespace xur {

struct diag_state;
class card_stream;

// The keywords that differ between the types.
struct cell_block_names {
  const char* begin_card;  // "TIDE_GATE_BEGIN"
  const char* end_card;    // "TIDE_GATE_END"
  const char* count_card;  // "NUMBER_TIDE_GATE"
  const char* cells_card;  // "NUM_CELL_TIDE_GATE": cells per structure
};

// The arrays of the record that every type owning runs of cells has, named
// by their role (per structure, or per cell of the cumulative offsets).
struct cell_structure_arrays {
  int& count;  // ntidegate, nweir
  cumulative_offsets& cell_off;
  array1<int>& cells;        // per cell
  array1<real>& dist_coef;   // per cell
  array1<real>& q;           // per cell
  array1<real>& dq_down;     // per cell, zeroed at METH
  array1<real>& dq_up;       // per cell, zeroed at METH
  array1<int>& orient;       // per structure
  array2<real>& flow_coef;   // per structure, (with, against) the orientation
  array1<int>& meth;         // per structure
  array1<int>& dir_to;       // per structure
  array1<int>& dir_from;     // per structure
  array1<real>& flow;        // per structure
  structure_cards& cards;
};

class cell_structure_block {
 public:
  // Reads the block's lines up to its end card, within its limit of lines.
  void read_block();

 protected:
  // Lines of the block (its own limit; a block inside it has its own) and
  // the width its keywords are cut to.
  static constexpr int max_lines = 30;
  static constexpr int keyword_width = 34;

  cell_structure_block(diag_state& d, card_stream& cards, const cell_block_names& names,
                       const cell_structure_arrays& a);
  cell_structure_block(const cell_structure_block&) = delete;
  cell_structure_block& operator=(const cell_structure_block&) = delete;
  virtual ~cell_structure_block() = default;

  // The type's own arrays, sized when the count card (n structures) and the
  // cells-per-structure card (ncells cells) are read.
  virtual void size_own(int n) = 0;
  virtual void size_own_cells(int ncells) = 0;
  // The type's own step values that start at 0 once METH is read.
  virtual void clear_own_at_meth() {}
  // Reads a card of the type's own; false for a keyword it does not know.
  virtual bool own_card(const std::string& keyword) = 0;

  // Stops the run unless `first` was read before `keyword`.
  void needs(const std::string& keyword, const char* first);
  // Stops the run when `keyword` was read before.
  void once(const std::string& keyword);
  void per_structure(const std::string& keyword, array1<int>& a);
  // Values in `unit` (empty: they take no unit word).
  void per_structure(const std::string& keyword, array1<real>& a, std::string_view unit = {});

  diag_state& d_;
  card_stream& cards_;
  const cell_block_names names_;
  const cell_structure_arrays a_;

 private:
  void number(const std::string& keyword);
  void cells_per_structure(const std::string& keyword);
  void flow_coefficients(const std::string& keyword);
  void meth(const std::string& keyword);
  template <class T>
  void fill(const std::string& keyword, array1<T>& a, int n, const char* count_card, std::string_view unit = {});
  // Marks a per-structure or per-cell card as read once the count it reads
  // by is known (before that it reads nothing).
  void read_by(const std::string& keyword, const char* count_card);

  int ncells_ = 0;  // N: cells of the block (0 until the cells-per-structure card)
};

}  // namespace xur
