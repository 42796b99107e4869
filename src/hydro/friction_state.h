#pragma once
// Bottom and wall friction of the run: the settings the friction cards
// give, the coefficient set of the wave-current model, and the per-cell
// roughness, bed stress and their velocity scale (cells 1 to ncellsD).

#include <array>
#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// Coefficients of one wave-current model. F and G hold ln fw and ln CD at
// log10(A/z0), resp. log10(h/z0), = 2, 3, 4, 5. A coefficient X of a, m, n
// (exponent I of |cos phi|) or b, p, q (exponent J) is
// X1 + X2 c + (X3 + X4 c) log10(fw/CD).
struct wc_coef_set {
  std::array<real, 4> F{}, G{};
  real I = 0, J = 0;
  std::array<real, 4> a{}, m{}, n{};
  std::array<real, 4> b{}, p{}, q{};
};

// Kinds of bottom-friction input (fric_input).
enum fric_input_code : int {
  fric_input_none = 0,       // no friction card: becomes a constant Manning's n of 0.025
  fric_input_drag = 1,       // drag coefficient
  fric_input_manning = 2,    // Manning's n
  fric_input_roughness = 3,  // roughness height
  fric_input_linear = 4,     // linear friction coefficient, spatially constant
};
// Names of the input kinds that BOTTOM_FRICTION_INPUT takes (index = code).
inline constexpr std::array<const char*, 4> fric_input_names = {"", "DRAG_COEF", "MANNING_COEF",
                                                                "ROUGHNESS_HEIGHT"};

// Wave-current mean bed-stress models (wavcur_model).
enum wavcur_model_code : int {
  wavcur_quad = 1,
  wavcur_data2 = 2,
  wavcur_data13 = 3,
  wavcur_ht91 = 4,
  wavcur_f84 = 5,
  wavcur_dsk88 = 6,
  wavcur_gm79 = 7,
};
inline constexpr std::array<const char*, 8> wavcur_model_names = {"",    "QUAD", "DATA2", "DATA13",
                                                                  "HT91", "F84",  "DSK88", "GM79"};

struct friction_state {
  // Settings, from the defaults and the cards.
  int fric_input = fric_input_none;  // fric_input_code
  bool fric_constant = false;        // one value for the whole grid
  real fric_value = 0.0f;            // that value: s/m^(1/3) for Manning's n, m for a roughness height
  std::string fric_file;             // model data file of the friction dataset
  std::string fric_path;             // dataset path inside fric_file
  std::string fric_card;             // the dataset card as written, and its "  Line n of <card file>",
  std::string fric_place;            //   for the stops on the dataset
  bool fric_in_grid_file = false;    // the card gave a path only: the dataset lies in the grid file
  bool wall_fric_on = true;          // wall friction terms
  real wall_fric_factor = 1.0f;
  bool bed_slope_fric_on = false;    // bed-slope friction factor
  int wavcur_model = wavcur_quad;    // wavcur_model_code
  real wavcur_coef = 0.65f;          // coefficient of the QUAD model
  bool bbl_streaming = false;        // bottom boundary layer streaming (boundary terms)

  wc_coef_set wc_coef_table;  // filled by set_wave_current_model
  // Set once the drag laws have had to bound a roughness length that is
  // too large for the depth, so that the run is warned only once.
  bool drag_bound_warned = false;

  // Per cell (ncellsD entries), made by fric_init. Ghost cells keep what
  // fric_init gave them; fric_update writes the active cells.
  array1<real> cfrict;      // drag coefficient of the quadratic bed stress
  array1<real> cmann;       // s/m^(1/3), Manning's n
  array1<real> z0;          // m, roughness length (a roughness height / 30)
  array1<real> uelwc;       // m/s, velocity scale: bed stress = density cfrict uv uelwc
  array1<real> taub;        // N/m^2, mean bed shear stress
  array1<real> ustar;       // m/s, bed shear velocity sqrt(taub / water_density + 1e-15)
  array1<real> fric_slope;  // bed-slope friction factor (slope_factor), 1 unless it applies
  array1<real> fric_work;   // work of the momentum and boundary terms; implicit scheme only
};

}  // namespace xur
