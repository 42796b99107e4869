#pragma once
// The surface roller's settings and its arrays on the wave grid.
//
// roller_params is set by its cards (roller_settings.h), except the
// mass-flux switch, which the hydrodynamic cards set; in a coupled run the
// roller's grid set-up clears that switch when the roller is off.

#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Transport scheme of the roller equation.
enum roller_transport : int { roller_upwind1 = 1, roller_lax = 2, roller_upwind2 = 3 };

struct roller_params {
  bool roller_on = false;                 // the surface roller is computed after each wave run
  int roller_scheme = roller_upwind1;     // roller_transport
  bool roller_mass_flux = false;          // the roller adds its mass flux to the wave mass-flux velocity
  real roller_diss_coef = 0.1f;           // roller dissipation coefficient
  real roller_efficiency = 1.0f;          // share of the wave dissipation that feeds the roller
  real roller_tolerance = 0.001f;         // convergence tolerance of the roller iteration
};

// The roller solver's scratch on the wave grid, (wave_ni, wave_nj) each,
// sized on the first solve and reused by every later one.
struct roller_solve_work {
  array2<real> c;               // m/s, shallow-water celerity sqrt(9.81 max(htot_wg, drying_depth))
  array2<real> cx, cy;          // m/s, roller propagation velocity: c times the wave direction plus the current
  array2<int> active;           // 1 where the roller is solved: wet and with waves
  array2<real> rxx, rxy, ryy;   // roller stress components E wunit wunit
  int sweep_cap = 1000;         // most sweeps of one solve
};

// The roller's arrays on the wave grid, made once by roller_grid_spacing in
// a coupled run. x(i), y(j) are the wave-grid points (x_wg, y_wg).
struct roller_wave_fields {
  // Spacings, always made:
  array1<real> roller_dxc;  // wave_ni, m: x(i+1) - x(i-1) inside, one-sided at both ends
  array1<real> roller_dyc;  // wave_nj, m: the same along y
  array1<real> roller_dx;   // wave_ni, m: x(i+1) - x(i), the last repeating the one before
  array1<real> roller_dy;   // wave_nj, m: the same along y
  // (wave_ni, wave_nj), only with the roller on:
  array2<real> eroll_wg;               // twice the roller energy per unit area
  array2<real> frollx_wg, frolly_wg;   // roller force over the water density, wave grid axes
  array2<real> droll_wg;               // roller dissipation
  roller_solve_work work;              // the solver's scratch
  // The roller's last record in the wave data file in a run that writes
  // hot starts: its time (hours), then energy, stress magnitude,
  // dissipation and stress x, y pairs as written; the hot start carries it.
  std::vector<real> held_record;
};

}  // namespace xur
