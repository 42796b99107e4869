#pragma once
// The hydraulic structures of a flow run: tide gates, weirs, culverts and
// rubble mounds. Each type is held as parallel arrays, never as records of
// one structure: a per-structure array has one entry per structure (1 to
// the type's count); gates, weirs and rubble mounds own runs of cells in one
// per-cell list per type, addressed through cumulative offsets; a culvert
// joins exactly two cells. The card readers write cells as grid-file
// numbers (1 to ncellsfull); the set-up replaces them by active cell
// numbers, which all later structure code uses.

#include <array>
#include <set>
#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"
#include "frame/text_output.h"

namespace xur {

// Cumulative counts over n structures: offset(0) = 0, and structure k owns
// the entries offset(k-1)+1 to offset(k) of the per-cell (or per control
// element) arrays of its type; offset(n) is the length of those arrays.
// Empty (no entries at all) until its type's count is known.
class cumulative_offsets {
 public:
  // n structures, every offset 0.
  void reset(int n) { off_.assign(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0); }
  // Offsets from the counts of structures 1 to n (count(k) in counts[k-1]).
  void set_counts(const std::vector<int>& counts) {
    off_.assign(counts.size() + 1, 0);
    for (std::size_t k = 1; k <= counts.size(); ++k) off_[k] = off_[k - 1] + counts[k - 1];
  }
  void clear() { off_.clear(); }

  bool empty() const { return off_.empty(); }
  int count() const { return off_.empty() ? 0 : static_cast<int>(off_.size()) - 1; }  // n
  int total() const { return off_.empty() ? 0 : off_.back(); }                        // offset(n)

  int& operator()(int k) { return off_.at(static_cast<std::size_t>(k)); }  // k = 0..n
  int operator()(int k) const { return off_.at(static_cast<std::size_t>(k)); }
  int first(int k) const { return (*this)(k - 1) + 1; }  // first entry of structure k
  int last(int k) const { return (*this)(k); }           // last entry of structure k

 private:
  std::vector<int> off_;
};

// What the cards have said about one structure type: the card that defined
// the type (a block's begin card or a one-line card; a second definition
// stops the run) and the keywords whose values were read, for the set-up's
// check that a structure is complete.
struct structure_cards {
  std::string defined_by;       // empty until the type is defined
  std::string place;            // "line n of <card file>" of that card, for the stops on its cells
  std::string cells_place;      // the same of a block's CELLS card; empty for a one-line card
  std::set<std::string> given;  // keywords read with their values
  bool has(const std::string& keyword) const { return given.count(keyword) > 0; }
};

// Operation types of a tide gate, as its schedule decides the opening.
enum gate_operation : int {
  gate_regular = 1,     // open for a duration once per period from a start time
  gate_designated = 2,  // open within listed (start, duration) periods
  gate_ebb = 3,         // open while the from side stands higher
  gate_always_open = 4,
};

// Tide gates. n = ntidegate; "per cell" runs over gate_cell_off.total().
// Directions are the grid's face codes 1 to 4; positive flow goes from the
// gate_dir_from side to the gate_dir_to side (the orientation).
struct tide_gate_data {
  cumulative_offsets gate_cell_off;  // gate k owns cells first(k)..last(k)
  array1<int> gate_cells;            // per cell: grid-file number, then active cell
  array1<real> gate_dist_coef;       // per cell: share of the gate's discharge (-)
  array1<int> gate_orient;           // per gate: face code towards which positive flow goes
  array2<real> gate_flow_coef;       // (gate, 1) with the orientation, (gate, 2) against it (-)
  array1<real> gate_open_height;     // per gate: vertical opening, m
  array1<real> gate_bottom_elev;     // per gate: sill elevation, m (bed datum)
  array1<int> gate_meth;             // per gate: 1 dry cell passing flow across, 2 flow cell with extra friction
  array1<int> gate_dir_to;           // per gate: = gate_orient
  array1<int> gate_dir_from;         // per gate: the opposite face code (3, 4, 1, 2 for 1, 2, 3, 4)
  // The opening schedule.
  array1<int> gate_op_type;            // per gate: gate_operation
  cumulative_offsets gate_ctrl_off;    // gate k owns control elements first(k)..last(k)
  array1<real> gate_ctrl;              // control elements, hours: regular (start, period, duration),
                                       // designated (start, duration) pairs
  // Filled in every step.
  array1<int> gate_open;     // per cell: 1 open, 0 shut
  array1<real> gate_q;       // per cell: discharge per unit face length, m^2/s, positive from -> to
  array1<real> gate_dq_down; // per cell: d gate_q / d downstream level
  array1<real> gate_dq_up;   // per cell: d gate_q / d upstream level
  array1<real> gate_cond;    // per cell: gate_q / head (secant), m/s, couples the sides in the correction
  array1<real> gate_flow;    // per gate: total flow, m^3/s
  structure_cards cards;
};

// Weirs. n = nweir; "per cell" runs over weir_cell_off.total().
struct weir_data {
  cumulative_offsets weir_cell_off;  // weir k owns cells first(k)..last(k)
  array1<int> weir_cells;            // per cell: grid-file number, then active cell
  array1<real> weir_dist_coef;       // per cell: share of the weir's discharge (-)
  array1<int> weir_orient;           // per weir: face code towards which positive flow goes
  array1<int> weir_type;             // per weir: type code, kept and read by nothing
  array2<real> weir_flow_coef;       // (weir, 1) with the orientation, (weir, 2) against it (-)
  array1<real> weir_crest_elev;      // per weir: crest elevation, m (bed datum)
  array1<int> weir_meth;             // per weir: 1 dry cell passing flow across, 2 flow cell with extra friction
  array1<int> weir_dir_to;           // per weir: = weir_orient
  array1<int> weir_dir_from;         // per weir: the opposite face code
  // Filled in every step.
  array1<real> weir_q;        // per cell: discharge per unit face length, m^2/s, positive from -> to
  array1<real> weir_dq_down;  // per cell: d weir_q / d downstream level
  array1<real> weir_dq_up;    // per cell: d weir_q / d upstream level
  array1<real> weir_flow;     // per weir: total flow, m^3/s
  structure_cards cards;
};

// Barrel shapes of a culvert.
enum culvert_shape : int {
  culvert_circular = 1,  // described by culvert_radius
  culvert_box = 2,       // described by culvert_width and culvert_height
};

// Culverts: closed barrels joining two cells, end 1 and end 2. n = nculvert.
struct culvert_data {
  array2<int> culvert_cells;  // (culvert, end): grid-file number, then active cell
  array1<int> culvert_type;   // culvert_shape, box by default
  array1<int> culvert_flap;   // 1 flap gate (flow from end 1 to end 2 only), 0 none (default)
  array1<real> culvert_radius;  // m, circular barrel; tied to culvert_width
  array1<real> culvert_width;   // m, box barrel; = 2 culvert_radius
  array1<real> culvert_height;  // m, box barrel
  array1<real> culvert_length;  // m
  array1<real> culvert_darcy;   // Darcy-Weisbach factor (-), default 0.04, at least 0.001
  array1<real> culvert_manning;  // Manning coefficient, s/m^(1/3), default 0.02, at least 0.001
  array1<real> culvert_invert1, culvert_invert2;          // invert elevation at each end, m
  array1<real> culvert_entry_loss1, culvert_entry_loss2;  // entrance loss at each end (-), default 0.5
  array1<real> culvert_exit_loss1, culvert_exit_loss2;    // exit loss at each end (-), default 0.5
  array1<real> culvert_angle1, culvert_angle2;            // outflow direction at each end, radians
  // Filled in every step.
  array1<real> culvert_q;    // m^3/s, positive from end 1 to end 2 (starts at 0)
  array1<real> culvert_dq1;  // d culvert_q / d level at end 1 (starts at 0)
  array1<real> culvert_dq2;  // d culvert_q / d level at end 2 (starts at 0)
  array1<real> culvert_vel;  // barrel velocity, m/s
  structure_cards cards;
};

// Rubble mounds: porous cells with Forchheimer resistance i = a u + b u^2.
// The block's settings name a constant or a dataset per quantity (a
// constant above 0 wins); the set-up builds one single-cell mound per
// positive cell of the mound dataset.
struct rubble_mound_data {
  int rubble_block_on = 0;  // 1 once a rubble-mound block was read
  std::string rubble_mound_file, rubble_mound_path;  // mound flag dataset (> 0 in mound cells)
  real rubble_diam_const = 0.0f;  // m; 0 means not given
  std::string rubble_diam_file, rubble_diam_path;
  real rubble_porosity_const = 0.0f;  // fraction; 0 means not given
  std::string rubble_porosity_file, rubble_porosity_path;
  real rubble_base_const = 0.0f;  // m, positive downward; 0 means not given
  std::string rubble_base_file, rubble_base_path;
  real rubble_method_const = 0.0f;  // Forchheimer method code held as a real; 0 means not given
  std::string rubble_method_file, rubble_method_path;

  cumulative_offsets rubble_cell_off;  // mound k owns cells first(k)..last(k)
  array1<int> rubble_cells;            // per cell: grid-file number, then active cell
  array1<real> rubble_diam;            // per mound: rock diameter d, m
  array1<real> rubble_porosity;        // per mound: porosity n
  array1<real> rubble_forch_method;    // per mound: method code
  array1<real> rubble_forch_a;         // per mound: linear coefficient a, s/m
  array1<real> rubble_forch_b;         // per mound: quadratic coefficient b, s^2/m^2
  array1<real> rubble_base_depth;      // per mound: m, positive downward (block mounds only)
  std::array<array1<real>, 5> rubble_grid_values;  // ncellsfull each: flag, diameter, porosity, base depth, method
  structure_cards cards;
};

// The flow lines of the gates and weirs, one file per structure type and
// method in the working directory: "fort.107" (gates) and "fort.108"
// (weirs) of method 1, "fort.207" and "fort.208" of method 2. Each opens at
// its first line of a run and stays open to the end.
struct structure_flow_files {
  text_file gate1, weir1, gate2, weir2;
};

// Every structure of the run, with the counts of each type (0 by default).
struct structure_records {
  int ntidegate = 0;        // tide gates
  int nweir = 0;            // weirs
  int nculvert = 0;         // culverts
  int nrubmound = 0;        // rubble mounds
  tide_gate_data gates;     // with their opening schedules
  weir_data weirs;
  culvert_data culverts;
  rubble_mound_data rubble;
  structure_flow_files flow_files;
  // Scratch of the velocity doubling beside gates and weirs: the call
  // number at which each cell (1 to ncellsD) was last doubled.
  array1<int> doubled_at;
  int doubling_call = 0;
};

}  // namespace xur
