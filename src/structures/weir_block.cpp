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

#include <string>

#include "frame/card_values.h"
#include "run/model_run.h"
#include "structures/block_cards.h"
#include "structures/cell_structure_block.h"
#include "structures/struct_blocks.h"

namespace xur {

namespace {

// The weir counterpart of gate_reader: the constructor gives the base class the block's own words
// and the weirs' arrays, read_block() runs from there, and the overrides below add what only weirs
// have, a type and a crest elevation for each structure.
struct weir_reader : cell_structure_block {
  weir_data& w;

  weir_reader(model_run& run, card_stream& cards)
      : cell_structure_block(run.diag, cards, {"WEIR_BEGIN", "WEIR_END", "NUMBER_WEIRS", "NUM_CELL_WEIRS"},
                             shared_arrays(run.structures)),
        w(run.structures.weirs) {}

  // Static because the constructor calls it while the base is still being built, before w is
  // bound. The list is positional: dir_to stands before dir_from and dq_down before dq_up, so the
  // order must match the fields of cell_structure_arrays.
  static cell_structure_arrays shared_arrays(structure_records& s) {
    weir_data& t = s.weirs;
    return {s.nweir,        t.weir_cell_off, t.weir_cells,  t.weir_dist_coef, t.weir_q,
            t.weir_dq_down, t.weir_dq_up,    t.weir_orient, t.weir_flow_coef, t.weir_meth,
            t.weir_dir_to,  t.weir_dir_from, t.weir_flow,   t.cards};
  }

  void size_own(int n) override {
    w.weir_type.resize(n);
    w.weir_crest_elev.resize(n);
  }
  // Nothing to size: weirs keep no value per cell beyond the shared arrays, whereas gates add
  // their open flag here.
  void size_own_cells(int) override {}

  bool own_card(const std::string& key) override {
    if (key == "TYPE") {
      per_structure(key, w.weir_type);
    } else if (key == "CREST_ELEVATION") {
      per_structure(key, w.weir_crest_elev, "m");
    } else {
      // False tells the caller that the key is not one of the weirs' own cards.
      return false;
    }
    return true;
  }
};

}  // namespace

void read_weir_block(model_run& run, card_stream& cards) {
  define_once(run.diag, run.structures.weirs.cards, cards.keyword(), "weirs", "line " + std::to_string(cards.line_number()) + " of " + cards.name());
  weir_reader(run, cards).read_block();
}

}  // namespace xur
