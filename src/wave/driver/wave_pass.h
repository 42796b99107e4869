#pragma once
// The pass in hand: the incident spectrum as the spectrum loop has prepared
// it for the propagation, and the pass grid (the input grid turned to the
// corner of the pass) that the propagation marches over. A time step is one
// pass, or two views of the same spectrum when iview > 0; everything here
// is renewed for every pass.
//
// Pass-grid fields are (i, j): i = 1..ni the column along the marching
// direction, j = 1..nj the row, with ni and nj of wave_grid as oriented for
// the pass. The tables of frequencies and direction bins keep their fixed
// capacities. Where the wave physics names a field differently, its name
// follows in brackets.

#include <vector>

#include "frame/array.h"
#include "frame/real.h"
#include "wave/driver/wave_grid.h"

namespace xur {

// The type of a pass-grid cell (wave_pass::cell_type), from its depth and
// its neighbours'; "below" and "above" are the rows j - 1 and j + 1, "lee"
// means land seaward at (i - 1, j). The order is part of the code: the
// types from cell_wall_below on border a wall (or lie in a lee), those from
// cell_lee_wall_below on lie in a lee, and those from cell_lee on take the
// type of the cell seaward once it is water.
enum wave_cell_type_code : int {
  cell_blocked = -1,         // blocked by block.dat
  cell_land = 0,             // dry
  cell_water = 1,            // open water
  cell_side = 2,             // water on the first or last row, or beside a blocked cell
  cell_side_mirrored = 3,    // a side-row cell of the grid mirrored for the backward reflection
  cell_wall_below = 4,       // water with land below: a run of rows starts here
  cell_wall_above = 5,       // water with land above: a run of rows ends here
  cell_lee_wall_below = 6,   // land seaward and below
  cell_lee_wall_above = 7,   // land seaward and above
  cell_lee = 8,              // land seaward
  cell_side_lee = 9,         // a side-row cell with land seaward
};

// The plane mode of a pass (wave_pass::plane_mode, the option iprp), by
// what each mode changes; the others select nothing of their own.
enum wave_plane_mode_code : int {
  plane_fast_mode = -1,    // fast mode may narrow or merge 35 direction bins
  plane_no_wind = 1,       // the records' wind speed is taken as calm
  plane_wind_corner = 2,   // the pass grid turns to the corner the wind comes from
  plane_quiet_sides = 3,   // no wind growth or whitecapping in side cells
};

struct wave_pass {
  int view_pass = 0;   // 0 a single pass; 1 and 2 the two views of a time step
  int points = 1;      // spectra per record of the input in use [spec_points]
  int plane_mode = plane_no_wind;  // iprp, copied at the start of the pass; the orientation may make it 2

  // Frequencies and direction bins of the prepared spectrum.
  int nf = 0;                                       // frequencies in use, at most wave_max_freqs
  array1<real> freq = array1<real>(wave_max_freqs);  // Hz, 1..nf [wave_freqs]
  int dir_first = 1;                                // first direction bin in use [d1]
  int dir_last = 0;                                 // last direction bin in use [d2]
  real dir_width = 0.0f;                            // radians, width of a direction bin
  array1<real> dir_angle = array1<real>(wave_max_bins);  // radians, bin centres from the pass grid's x axis
  array1<real> dir_cos = array1<real>(wave_max_bins);  // cosine of each bin's direction [dir_bin_cos]
  array1<real> dir_sin = array1<real>(wave_max_bins);  // sine of each bin's direction [dir_bin_sin]
  array1<real> freq_width = array1<real>(wave_max_freqs);  // Hz, width of each frequency bin, 1..nf
  int merge_flag = 0;  // 0; 1 after fast mode's narrow window, 2 after it merged the bins

  // The incident spectrum, as energy per frequency and direction bin (f, d),
  // and how each boundary row receives it.
  array2<real> spec_density = array2<real>(wave_max_freqs, wave_max_bins);  // m^2
  real hs_incident = 0.0f;     // m, 4 sqrt(m0) of the incident spectrum [incident_hs]
  real peak_dir = 0.0f;        // radians, pass-grid axes: the incident mean direction
  real seed_freq = 0.0f;       // Hz, an empty spectrum is seeded at the first frequency above it
  real hs_target = 0.0f;       // m, the height a nesting record asks for (the height cap without nesting)
  array1<real> row_energy;     // factor on the incident spectrum per boundary row, 1..nj [row_weight]
  array1<real> row_dir_shift;  // direction bins by which each boundary row's spectrum turns (ibnd 2)

  // The pass grid.
  array2<real> depth_oriented;  // m, cell-centre depth, zero or negative on land [wave_depth_or]
  array1<real> dx_oriented;     // m, width of each column, 1..ni [cell_dx]
  array1<real> dy_oriented;     // m, height of each row, 1..nj [cell_dy]
  array2<int> cell_type;        // a wave_cell_type_code per cell [wave_cell_type]

  // Per-spectrum fields read for the pass (friction, mud, current and wind
  // themselves live in wave_input_fields).
  real fric_max = 0.0f;     // largest friction coefficient of the pass
  double cur_index = 0.0;   // index of the current record in use (printed only)
  double wind_index = 0.0;  // index of the wind record in use (printed only)
  int cur_file_n1 = 0;      // column count of the current file's first record
  int cur_file_n2 = 0;      // row count of the current file's first record
  bool wind_cycles_skipped = false;  // the wind records of earlier steering cycles are passed

  // Cells of the pass grid as the propagation reads them. Corner points are
  // (i, j), 1..ni+1 by 1..nj+1; point (i, j) is the south-west corner of
  // cell (i, j).
  int first_struct_col = 10000;  // smallest pass column of a structure cell, minus 1
  array1<int> col_flag2 = array1<int>(wave_max_cells - 1);  // 1 from the first column not uniform along the rows
  array1<int> col_flag3 = array1<int>(wave_max_cells - 1);  // 1 from the first column whose three-column sums vary
  array2<real> depth_corner;    // m, depth at the cell corners [depth_node]
  array1<real> col_min_depth = array1<real>(wave_max_cells, 999.0f);  // m, smallest depth of each column
  array2<real> cur_u_face;      // m/s, current along i at the cell corners
  array2<real> cur_v_face;      // m/s, current along j at the cell corners
  int deep_strip_end = 1;       // last column of the leading strip of open deep water
  bool fref_on = false;         // the forward reflection list is in use (iark > 0)
  bool bref_on = false;         // the backward reflection list is in use (iarkr > 0)

  // The regrouped frequency axis.
  array1<real> spec_1d = array1<real>(wave_max_freqs);  // sum over the direction bins per frequency
  int peak_index = 0;        // frequency bin of the peak of spec_1d
  real hs_in = 0.0f;         // m, hs_incident before the regrouping
  array1<real> row_height_ref = array1<real>(wave_max_cells);  // m, the incident height carried by each row
  real hs_factor = 4.0f;     // height over the square root of the energy

  // Period values of the pass, set when the pass ends.
  real peak_period = 0.0f;  // s, 1 / rec_freq
  real deep_length = 0.0f;  // m, 1.56 TS^2 with TS = peak_period / 1.05
  int nearest_freq = 1;     // frequency bin nearest rec_freq

  // block.dat of the pass: whether it was found, and the rows of its cells
  // in the first column, whose heights the outputs set to zero.
  bool block_found = false;
  std::vector<int> block_rows;

  // Several spectra per record: each point's energy relative to the mean
  // and its mean direction less the mean of all, in bins, 1..points.
  array1<real> pt_energy;
  array1<real> pt_dir_offset;

  // Scratch of the output pass: the depth file read again, per input cell.
  array2<real> raw_depth;

  // Scratch of the record readers, kept so that no record allocates.
  array1<real> densities = array1<real>(wave_max_freqs * wave_max_bins);  // one density block as read
  array1<real> step_depth;  // m, depths of a water-level record's time step by input cell, until committed
  array1<real> step_level;  // m, its water levels
  array1<real> field_values;  // one field file's values (pairs for vectors) in input order
};

}  // namespace xur
