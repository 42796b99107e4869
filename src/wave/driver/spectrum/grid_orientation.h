#pragma once
// The pass grid: the input grid turned so that the waves enter through its
// first column. One of the input grid's corners becomes the local origin
// (wave_orientation):
//
//   corner            ni' x nj'   input cell of pass cell (i', j')   wind direction
//   0 lower-left      ni x nj     (i', j')                           unchanged
//   1 lower-right     nj x ni     (ni + 1 - j', i')                  minus 90
//   2 upper-right     ni x nj     (ni + 1 - i', nj + 1 - j')         plus 360 when negative, minus 180
//   3 upper-left      nj x ni     (j', nj + 1 - i')                  plus 90
//
// so corner 1 makes the input +y axis the local x axis, corner 3 the -y
// axis, and corner 2 reverses both. While a spectrum is treated with corner
// 1 or 3, ni and nj of wave_grid are exchanged. Every field copied into or
// out of the pass grid goes through pass_to_input.

namespace xur {

struct model_run;

// The input cell (i, j) of pass cell (ip, jp) for a corner; ni and nj are
// the input grid's size in the depth file's order.
struct input_cell {
  int i;
  int j;
};
input_cell pass_to_input(int corner, int ni, int nj, int ip, int jp);

// The other way: the pass cell (i', j') of input cell (i, j); ni and nj as
// above.
struct pass_cell {
  int i;
  int j;
};
pass_cell input_to_pass(int corner, int ni, int nj, int i, int j);

// Corner, turned spectrum and cleaned pass grid of the pass (after the
// spectrum is prepared).
void orient_pass(model_run& run);

// The pass grid of a corner: depth plus the record's water-level offset,
// cell widths, every cell open water (cell_water); ni and nj exchanged for corners 1 and 3.
void build_pass_grid(model_run& run, int corner);

// The second view of a time step without a second spectrum input: the wind
// of the first view, turned to the opposite side. True when it raises a
// wind sea to treat; false when there is nothing to show from that side (the
// pass grid of corner 2 is then built and the results cleared).
bool second_view_from_wind(model_run& run);

}  // namespace xur
