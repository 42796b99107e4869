// The structures' defaults, their set-up once the grid is read, and the
// summary.
//
// The set-up checks every structure before it maps a cell: a value the
// per-step terms would read undefined (no schedule, a period of 0, an
// orientation or method without meaning, a porosity that divides by zero,
// an array no card filled) stops the run naming the structure and the card.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "grid/grid_record.h"
#include "grid/cell_maps.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"
#include "structures/forchheimer.h"
#include "structures/struct_module.h"

namespace xur {

namespace {

// Where the cells of a structure type were given: a block's CELLS card,
// or the one-line card that lists them.
std::string cells_line(const structure_cards& cards) {
  return cards.cells_place.empty() ? " on " + cards.place : ", its CELLS on " + cards.cells_place;
}

// The line of a cell-mapping stop that names the structure owning entry i
// of a cell list and the card that gave its cells.
std::function<std::string(int)> structure_of_entry(const char* what, const cumulative_offsets& off,
                                                   const structure_cards& cards) {
  return [what, &off, &cards](int i) {
    int k = 1;
    while (k < off.count() && off.last(k) < i) ++k;
    return std::string("  ") + what + " " + std::to_string(k) + " of " + cards.defined_by + cells_line(cards);
  };
}

std::string value_text(real v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string named(const char* what, int k) { return std::string(what) + " " + std::to_string(k); }

[[noreturn]] void stop(model_run& run, const std::string& structure, const std::string& problem,
                       const std::string& card) {
  diag_error(run.diag, "Invalid structure: " + structure, "  " + problem, "  Card: " + card);
}

// Every card in `required` was read for a type defined by its block.
void require_cards(model_run& run, const structure_cards& cards, const char* what,
                   const std::vector<std::string>& required) {
  for (const auto& keyword : required) {
    if (!cards.has(keyword)) stop(run, what, "The block does not give its values", keyword);
  }
}

bool valid_orientation(int code) { return code >= face_north && code <= face_west; }

void check_gates(model_run& run) {
  const int n = run.structures.ntidegate;
  if (n <= 0) return;
  const tide_gate_data& t = run.structures.gates;
  const bool block = t.cards.defined_by == "TIDE_GATE_BEGIN";
  if (block) {
    require_cards(run, t.cards, "tide gates",
                  {"NUM_CELL_TIDE_GATE", "CELLS", "DISTRIBUTION_COEFFICIENT", "ORIENTATION", "FLOW_COEFFICIENT",
                   "OPEN_HEIGHT", "BOTTOM_ELEVATION", "METH"});
  }
  const char* schedule_card = block ? "SCHEDULE_BEGIN" : "TIDE_GATE_OPERATION_SCHEDULE";
  if (t.gate_op_type.empty() || (block && !t.cards.has("OPERATION_TYPE"))) {
    stop(run, "tide gates", "The tide gates have no operation schedule", schedule_card);
  }
  for (int k = 1; k <= n; ++k) {
    if (!valid_orientation(t.gate_orient(k))) {
      stop(run, named("tide gate", k), "Orientation must be 1 to 4, not " + std::to_string(t.gate_orient(k)),
           block ? "ORIENTATION" : "TIDE_GATE");
    }
    if (t.gate_op_type(k) == gate_regular) {
      const int first = t.gate_ctrl_off.first(k);
      const int count = t.gate_ctrl_off.last(k) - first + 1;
      if (count != 3) {
        stop(run, named("tide gate", k),
             "A regular gate needs 3 control elements (start, period, duration), not " + std::to_string(count),
             block ? "NUM_CONTROL_ELEMENT" : schedule_card);
      }
      if (!(t.gate_ctrl(first + 1) > 0.0f)) {
        stop(run, named("tide gate", k), "The opening period must be greater than 0",
             block ? "REG_OPEN_FREQUENCY" : schedule_card);
      }
    }
  }
}

void check_weirs(model_run& run) {
  const int n = run.structures.nweir;
  if (n <= 0) return;
  const weir_data& w = run.structures.weirs;
  const bool block = w.cards.defined_by == "WEIR_BEGIN";
  if (block) {
    require_cards(run, w.cards, "weirs",
                  {"NUM_CELL_WEIRS", "CELLS", "DISTRIBUTION_COEFFICIENT", "ORIENTATION", "FLOW_COEFFICIENT",
                   "CREST_ELEVATION", "METH"});
  }
  for (int k = 1; k <= n; ++k) {
    if (!valid_orientation(w.weir_orient(k))) {
      stop(run, named("weir", k), "Orientation must be 1 to 4, not " + std::to_string(w.weir_orient(k)),
           block ? "ORIENTATION" : "WEIR");
    }
  }
}

void check_culverts(model_run& run) {
  const int n = run.structures.nculvert;
  if (n <= 0) return;
  culvert_data& c = run.structures.culverts;
  if (c.cards.defined_by == "CULVERT_BEGIN") {
    require_cards(run, c.cards, "culverts", {"CELLS", "INVERT_ELEVATIONS", "LENGTH"});
    if (!c.cards.has("WIDTH") && !c.cards.has("RADIUS")) {
      stop(run, "culverts", "The block gives no barrel size", "WIDTH or RADIUS");
    }
  }
  for (int k = 1; k <= n; ++k) {
    if (c.culvert_type(k) == culvert_circular) {
      // A circular barrel is as high as it is wide.
      const real diameter = 2.0f * c.culvert_radius(k);
      if (c.culvert_height(k) != diameter) {
        if (c.culvert_height(k) != 0.0f) {
          diag_warning(run.diag, "Height of circular " + named("culvert", k) + " replaced by its diameter",
                       "  Height: " + value_text(c.culvert_height(k)) + "  Diameter: " + value_text(diameter));
        }
        c.culvert_height(k) = diameter;
      }
    } else if (c.cards.defined_by == "CULVERT_BEGIN" && !c.cards.has("HEIGHT")) {
      stop(run, named("culvert", k), "A box culvert needs its height", "HEIGHT");
    }
  }
}

void check_rubble(model_run& run) {
  const rubble_mound_data& r = run.structures.rubble;
  for (int k = 1; k <= run.structures.nrubmound; ++k) {
    const char* card = r.cards.defined_by == "RUBBLE_MOUND" ? "RUBBLE_MOUND" : "RUBBLE_MOUND_BEGIN";
    const real m = r.rubble_forch_method(k);
    if (r.cards.defined_by == "RUBBLE_MOUND" && m != 1.0f && m != 2.0f && m != 3.0f && m != 4.0f) {
      stop(run, named("rubble mound", k), "Forchheimer method must be 1 to 4, not " + value_text(m), card);
    }
    if (!(r.rubble_porosity(k) > 0.0f && r.rubble_porosity(k) <= 1.0f)) {
      stop(run, named("rubble mound", k),
           "Porosity must lie above 0 and at most 1, not " + value_text(r.rubble_porosity(k)), card);
    }
    if (!(r.rubble_diam(k) > 0.0f)) {
      stop(run, named("rubble mound", k), "Rock diameter must be greater than 0, not " + value_text(r.rubble_diam(k)),
           card);
    }
  }
}

// A gate or weir passes its flow across the faces its orientation names by
// their direction codes, which the faces of a mesh do not have: on a mesh
// the first one stops the run, before any of its cells is mapped, and says
// what serves instead. A culvert joins any two cells of any grid, and its
// flap gate lets water pass one way only.
void refuse_on_mesh(model_run& run, const char* what, int count) {
  if (count > 0 && grid_is_mesh(run.geometry)) {
    diag_error(run.diag, "Invalid structure: " + named(what, 1),
               "  Tide gates and weirs need the face directions of a Cartesian grid",
               "  Card: the grid (an unstructured mesh)",
               "  On a mesh, join the cells on either side by a culvert (CULVERT_BEGIN; with FLAP_GATE ON",
               "  it lets water pass from its first cell to its second only), or use a Cartesian grid");
  }
}

// A gate or weir passes its flow between the cells across its from-face and
// its to-face: both must be there.
void check_sides(model_run& run, const char* what, int k, const array1<int>& cells, int first, int last,
                 int dir_from, int dir_to) {
  const grid_geometry& g = run.geometry;
  for (int i = first; i <= last; ++i) {
    const int c = cells(i);
    bool from = false, to = false;
    for (int f = 1; f <= g.ncface(c); ++f) {
      if (g.cell2cell(f, c) <= 0) continue;
      from = from || g.face_dir(f, c) == dir_from;
      to = to || g.face_dir(f, c) == dir_to;
    }
    if (!from || !to) {
      diag_error(run.diag, "Invalid structure: " + named(what, k),
                 "  A structure cell needs a neighbour on both sides of its orientation",
                 "  Cell: " + std::to_string(g.file_number(c)));
    }
  }
}

// One single-cell mound per active cell where the mound dataset is positive;
// each quantity is a positive constant or its dataset's value at the
// mound's own cell.
void build_block_mounds(model_run& run) {
  rubble_mound_data& r = run.structures.rubble;
  const grid_geometry& g = run.geometry;
  const int nfull = std::max(g.ncellsfull, g.ncells);
  for (auto& a : r.rubble_grid_values) a.resize(nfull, 0.0f);
  int status = 0;
  read_scal_dset_nolu(run, r.rubble_mound_file, r.rubble_mound_path, r.rubble_grid_values[0], status);
  std::vector<int> mound_cells;  // active cells, ascending
  for (int i = 1; i <= g.ncells; ++i) {
    if (r.rubble_grid_values[0](i) > 0.0f) mound_cells.push_back(i);
  }
  const int n = static_cast<int>(mound_cells.size());
  if (n == 0) return;
  if (run.structures.nrubmound > 0) {
    diag_error(run.diag, "Structure card out of place: RUBBLE_MOUND_BEGIN",
               "  The rubble mounds are defined already, by RUBBLE_MOUND");
  }
  run.structures.nrubmound = n;
  r.rubble_cell_off.reset(n);
  for (int k = 0; k <= n; ++k) r.rubble_cell_off(k) = k;
  r.rubble_cells.resize(n);
  for (auto* a : {&r.rubble_diam, &r.rubble_porosity, &r.rubble_base_depth, &r.rubble_forch_method,
                  &r.rubble_forch_a, &r.rubble_forch_b}) {
    a->resize(n, 0.0f);
  }
  for (int k = 1; k <= n; ++k) r.rubble_cells(k) = g.file_number(mound_cells[static_cast<std::size_t>(k - 1)]);

  struct quantity {
    real constant;
    const std::string& file;
    const std::string& path;
    array1<real>& work;
    array1<real>& into;
  };
  quantity quantities[] = {
      {r.rubble_diam_const, r.rubble_diam_file, r.rubble_diam_path, r.rubble_grid_values[1], r.rubble_diam},
      {r.rubble_porosity_const, r.rubble_porosity_file, r.rubble_porosity_path, r.rubble_grid_values[2],
       r.rubble_porosity},
      {r.rubble_base_const, r.rubble_base_file, r.rubble_base_path, r.rubble_grid_values[3], r.rubble_base_depth},
      {r.rubble_method_const, r.rubble_method_file, r.rubble_method_path, r.rubble_grid_values[4],
       r.rubble_forch_method}};
  for (auto& q : quantities) {
    if (q.constant > 0.0f) {
      q.into.fill(q.constant);
      continue;
    }
    read_scal_dset_nolu(run, q.file, q.path, q.work, status);
    for (int k = 1; k <= n; ++k) {
      const int cell = mound_cells[static_cast<std::size_t>(k - 1)];
      if (!(q.work(cell) > 0.0f)) {
        diag_error(run.diag, "Rubble mound dataset has no positive value at a mound cell", "  File: " + q.file,
                   "  Path: " + q.path, "  Cell: " + std::to_string(g.file_number(cell)));
      }
      q.into(k) = q.work(cell);
    }
  }
  // The viscosity is the card's or the default: the hydrodynamic set-up
  // that may derive it from temperature runs later.
  for (int k = 1; k <= n; ++k) {
    const real m = r.rubble_forch_method(k);
    const int method = m == 2.0f ? 2 : m == 3.0f ? 3 : 1;
    forchheimer_coefficients(method, r.rubble_diam(k), r.rubble_porosity(k), run.flow_constants.kin_viscosity,
                             r.rubble_forch_a(k), r.rubble_forch_b(k));
  }
}

}  // namespace

void struct_default(model_run& run) {
  structure_records& s = run.structures;
  s.ntidegate = 0;
  s.nweir = 0;
  s.nculvert = 0;
  s.nrubmound = 0;
}

void struct_init(model_run& run) {
  structure_records& s = run.structures;
  grid_geometry& g = run.geometry;
  if (s.rubble.rubble_block_on == 1) build_block_mounds(run);
  check_gates(run);
  check_weirs(run);
  check_culverts(run);
  check_rubble(run);
  refuse_on_mesh(run, "tide gate", s.ntidegate);
  refuse_on_mesh(run, "weir", s.nweir);

  tide_gate_data& t = s.gates;
  weir_data& w = s.weirs;
  culvert_data& c = s.culverts;
  rubble_mound_data& r = s.rubble;
  if (s.ntidegate > 0) {
    cell_full2active(run.diag, g, t.gate_cell_off.total(), t.gate_cells,
                     structure_of_entry("Tide gate", t.gate_cell_off, t.cards));
  }
  if (s.nweir > 0) {
    cell_full2active(run.diag, g, w.weir_cell_off.total(), w.weir_cells,
                     structure_of_entry("Weir", w.weir_cell_off, w.cards));
  }
  if (s.nculvert > 0) {
    array1<int> ends(s.nculvert);
    for (int end = 1; end <= 2; ++end) {
      for (int k = 1; k <= s.nculvert; ++k) ends(k) = c.culvert_cells(k, end);
      cell_full2active(run.diag, g, s.nculvert, ends, [&](int k) {
        return "  Culvert " + std::to_string(k) + ", end " + std::to_string(end) + ", of " + c.cards.defined_by +
               cells_line(c.cards);
      });
      for (int k = 1; k <= s.nculvert; ++k) c.culvert_cells(k, end) = ends(k);
    }
  }
  if (s.nrubmound > 0) {
    cell_full2active(run.diag, g, r.rubble_cell_off.total(), r.rubble_cells,
                     structure_of_entry("Rubble mound", r.rubble_cell_off, r.cards));
  }

  for (int k = 1; k <= s.ntidegate; ++k) {
    check_sides(run, "tide gate", k, t.gate_cells, t.gate_cell_off.first(k), t.gate_cell_off.last(k),
                t.gate_dir_from(k), t.gate_dir_to(k));
  }
  for (int k = 1; k <= s.nweir; ++k) {
    check_sides(run, "weir", k, w.weir_cells, w.weir_cell_off.first(k), w.weir_cell_off.last(k),
                w.weir_dir_from(k), w.weir_dir_to(k));
  }

  // The bed beneath the structures, once, before the flow model sees it.
  for (int k = 1; k <= s.ntidegate; ++k) {
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      real& zb = g.zb(t.gate_cells(i));
      zb = std::max(zb, t.gate_bottom_elev(k));
    }
  }
  for (int k = 1; k <= s.nweir; ++k) {
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      real& zb = g.zb(w.weir_cells(i));
      zb = std::max(zb, w.weir_crest_elev(k));
    }
  }
  for (int k = 1; k <= s.nculvert; ++k) {
    g.zb(c.culvert_cells(k, 1)) = std::min(g.zb(c.culvert_cells(k, 1)), c.culvert_invert1(k));
    g.zb(c.culvert_cells(k, 2)) = std::min(g.zb(c.culvert_cells(k, 2)), c.culvert_invert2(k));
  }
  // Only mounds of the block have a base; those of the one-line card keep
  // their bed.
  if (!r.rubble_base_depth.empty()) {
    for (int k = 1; k <= s.nrubmound; ++k) {
      for (int i = r.rubble_cell_off.first(k); i <= r.rubble_cell_off.last(k); ++i) {
        g.zb(r.rubble_cells(i)) = -r.rubble_base_depth(k);
      }
    }
  }
}

void struct_print(model_run& run) {
  const structure_records& s = run.structures;
  message_lines out;
  // Rubble mounds change the flow like the other structures, so a run that
  // has only mounds reads ON too.
  if (s.ntidegate + s.nweir + s.nculvert + s.nrubmound <= 0) {
    out.push_back("  Structures                    OFF");
  } else {
    out.push_back("  Structures                    ON");
    if (s.ntidegate > 0) out.push_back("    Number of Tidal Gates: " + ff::I(s.ntidegate, 2));
    if (s.nweir > 0) out.push_back("    Number of Weirs: " + ff::I(s.nweir, 2));
    if (s.nculvert > 0) out.push_back("    Number of Culverts: " + ff::I(s.nculvert, 2));
    if (s.nrubmound > 0) out.push_back("    Number of Rubble Mounds: " + ff::I(s.nrubmound, 2));
  }
  diag_write_block(run.diag, out);
}

}  // namespace xur
