#pragma once
// The column state of the wave march. The propagation carries one incident
// spectrum across the pass grid a column at a time; everything that has to
// survive from one column to the next, or that the column solve hands to
// the routines it calls, lives here: the spectrum of the column in hand and
// its row sums, wavenumbers and intrinsic frequencies, the values each row
// carries along the march, the kinematics of the run of rows being solved
// and the linear system of that run.
//
// Indices: j the row of the pass grid (1..nj), f the frequency (1..nf), d
// the direction bin (d1..d2 of the pass; a bin keeps its own number, so bin
// extents run 1..d2). E is the energy (variance) per frequency and
// direction bin in m^2; the variable of the column system is the wave action
// N = E / sigma.
//
// The extents are capacities: fit_column_state grows them to the pass in
// hand and never shrinks them, so passes that alternate between the two
// orientations of one grid allocate at most twice and then reuse the
// storage. Growing clears the arrays. The reference height each row carries
// is the driver's row_height_ref and the reflection switches are its fref_on
// and bref_on (all in wave_pass), which the march reads and updates there.

#include "frame/array.h"
#include "frame/real.h"
#include "wave/physics/adi_work.h"
#include "wave/physics/march_inputs.h"
#include "wave/physics/march_results.h"

namespace xur {

// Phase and group speed at a corner of the run's cells.
struct corner_speed {
  real c = 0.0f;   // m/s
  real cg = 0.0f;  // m/s
};

// Columns of wave_column_work: per row of the run, at the row's
// representative frequency.
enum column_work_slot : int {
  work_depth = 1,    // m, water depth at the cell centre, at least 0.01
  work_scratch = 2,  // free for the routines that load the column
  work_slope = 3,    // bed slope along the row's mean wave direction
  work_length = 4,   // m, wavelength 2 pi / k
  work_speed = 5,    // m/s, phase speed
  work_sigma = 6,    // rad/s, intrinsic angular frequency
};

// The pass grid in its own order while the backward-reflection march runs
// on the grid mirrored in x (kept from march to march, so that the mirror
// allocates once per grid).
struct mirror_scratch {
  array1<real> dx;      // m, cell_dx
  array2<real> depth;   // m, cell-centre depths
  array2<real> corner;  // m, corner depths
  array2<real> cur_u, cur_v;    // m/s, cell currents
  array2<real> face_u, face_v;  // m/s, corner currents
  array2<int> types;    // cell types as the forward march left them
  array2<char> reflecting;  // 1 at the backward-reflection cells
  array2<int> brk_flag;     // the forward march's breaking, which the mirrored solves would overwrite
  array2<real> brk_diss;
};

// Trigonometry of the direction bins for one assembly of a run's system,
// made once per assembly instead of once per row and bin: the sines and
// cosines of each bin's lower and upper face (theta(b) -/+ dth/2), and the
// cosines of the wind's angle to each bin, remade only when the wind's
// direction differs from the one they were made for.
struct bin_trig {
  array1<real> sin_lo, cos_lo;  // (b) at the lower face
  array1<real> sin_hi, cos_hi;  // (b) at the upper face
  array1<real> wind_cos;        // (b): cos(theta_w - theta_b)
  array1<real> wind_half_cos;   // (b): cos((theta_w - theta_b) / 2)
  real wind_cos_dir = 0.0f;     // radians: theta_w of wind_cos
  real wind_half_dir = 0.0f;    // radians: theta_w of wind_half_cos
  bool wind_cos_made = false;
  bool wind_half_made = false;
};

struct wave_column_state {
  // Spectrum of the march. col_spectrum holds E(j, f, d) of the column in
  // hand: the previous column's on entry to the solve, this column's on
  // return.
  array3<real> col_spectrum;       // m^2
  array3<real> col_spectrum_prev;  // m^2, E of the last column computed (the march's own copy)
  array1<real> row_energy_sum;     // m^2, M(j): E summed over frequencies and bins (m0 of the row)
  array1<real> row_energy_prev;    // m^2, M of the last column computed
  array2<real> row_freq_spectrum;  // m^2, S(j, f): E summed over direction bins
  array3<real> col_wavenumber;     // rad/m, k(j, f, d) at the column in hand, rows of solved runs only
  array2<real> row_action;         // (j, d) of the frequency being solved: action during the solve, energy after it
  array2<real> sigma_cur;          // rad/s, intrinsic angular frequency (j, d) at column i; -1 where not computed
  array2<real> sigma_prev;         // rad/s, the same at column i - 1

  // Values each row carries along the march.
  array1<real> row_dir;        // radians, pass-grid axes: energy-weighted mean direction
  array1<real> row_peak_dir;   // radians: direction of the bin holding most of the row's energy
  array1<real> row_peak_freq;  // Hz, peak frequency
  array1<real> row_hgt;        // m, wave height of the column just finished
  real march_distance = 0.0f;  // m, from the last computed column to the one being solved

  // Scratch of the column solve: the action of a run before its solve (then
  // the copy the smoothing reads), and 1e-6 plus each row's total of it.
  array2<real> start_action;  // (j, d)
  array1<real> start_total;   // (j)
  array1<real> ref_scratch;   // (j): the reference heights before their smoothing

  // Set-up in the march (irs 2 or more), m per cell of the pass grid, and
  // the row scratch of its smoothing.
  array2<real> wave_setup_field;
  array1<real> setup_scratch;

  // The column just worked on: its largest height and that height's row.
  real col_max_hgt = 0.0f;  // m
  int col_max_row = 1;

  // Kinematics of one run of rows q..r. corner_speeds is (k + 1, edge, d):
  // corner k = 0..r-q+1 lies between rows q+k-1 and q+k; edge 1 at node
  // column i, edge 2 at node column i + 1.
  array3<corner_speed> corner_speeds;  // m/s
  array2<real> wave_column_work;       // (p, column_work_slot): row q + p - 1 of the run at position p
  bin_trig trig;                       // the bins' trigonometry of the assembly in hand

  // Column system of one run and one frequency. Variable m of row j and
  // bin d is (j - q) nd + (d - d1) + 1, nd = d2 - d1 + 1, the bin fastest.
  // Entries: 1 the variable itself, 2 and 3 the same bin in rows j - 1 and
  // j + 1, 4 and 5 bins d - 1 and d + 1 of the row (a reflecting row may
  // link the mirrored bin instead). Every solver holds to one link rule: an
  // entry 2..5 whose link is 0, the variable itself or outside 1..n couples
  // nothing.
  array2<real> sys_coef;    // (entry 1..5, m): coefficients, entry 1 the diagonal
  array2<int> sys_link;     // (entry 1..5, m): the variable each coefficient multiplies
  array1<real> sys_rhs;     // (m): right-hand side
  array1<real> sys_action;  // (m): start values and iterates of the point iterations
  adi_work adi;             // work storage of the ADI iteration

  // What the driver hands the march beyond its own records.
  march_inputs inputs;

  // Results of the march beyond the driver's records, and its special cells
  // on the pass grid.
  march_results results;

  // The unmirrored grid during the backward-reflection march.
  mirror_scratch mirror;

  // Flags of the march.
  bool shore_reached = false;         // once set, the march goes one column at a time
  bool structure_met = false;         // a transmitting structure was crossed in this pass (the driver clears it)
  bool reflection_pass_flag = false;  // a backward-reflection march has run, until the next propagation
  bool backward_pass = false;         // the backward-reflection march is running
};

// Grows the arrays to hold nj rows, nf frequencies and direction bins
// 1..nbins (the last bin in use).
void fit_column_state(wave_column_state& col, int nj, int nf, int nbins);

}  // namespace xur
