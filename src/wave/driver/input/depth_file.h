#pragma once
// The depth file defines the wave grid:
//
//   ni nj dx [dy]          dy: absent or 0 square cells, 999 variable widths, else cells of dx by dy
//   d(1,nj) ... d(ni,nj)   nj rows of ni depths (m, positive down), the row j = nj first,
//   ...                    each row starting on a new line
//   d(1,1)  ... d(ni,1)
//   w(1) ... w(ni)         only with dy 999: the widths along x,
//   h(1) ... h(nj)         then the heights along y
//
// In a wave-only run the water-level file adds a level to every depth:
//
//   title                  (not used)
//   stamp                  (not used at set-up)
//   levels                 ni x nj levels, rows from j = nj down, in one list;
//                          a magnitude of 900 or more marks a missing level

namespace xur {

struct model_run;

// Set-up step 8: grid size, clipped model depths and their statistics.
void read_depth_file(model_run& run);
// Set-up step 9: the water level of a wave-only run, its gaps repaired,
// added to the model depth; the flow model's level takes it in both modes.
void read_setup_water_level(model_run& run);
// Set-up step 10: cell widths; the depth file is closed.
void read_cell_sizes(model_run& run);

}  // namespace xur
