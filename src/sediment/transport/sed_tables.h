#pragma once
// The size-class and bed-layer input records: one record per size class and
// one per bed layer, as the sediment cards and blocks describe them. The
// sediment initialisation turns them into the per-class properties and the
// initial bed; nothing here checks them for completeness.
//
// Diameters and limits are millimetres, as on the cards; thicknesses are
// metres. Class k of the table is size class k of every later step: the
// size-class blocks keep the table sorted by diameter.

#include <array>
#include <string>

#include "frame/array.h"
#include "frame/real.h"
#include "sediment/transport/sed_params.h"

namespace xur {

// How a class size was given (diameter_kind).
enum sed_diameter_kind : int { diameter_none = 0, diameter_characteristic = 1, diameter_limits = 2 };

// Fall velocity of a class; the initialisation treats 0 as SOULSBY.
enum sed_fall_method : int { fall_unset = 0, fall_given = 1, fall_soulsby = 2, fall_wu = 3 };

// Critical shear of a class; the initialisation treats 0 as SOULSBY.
enum sed_shear_method : int {
  shear_unset = 0,
  shear_given_shields = 1,
  shear_given_stress = 2,
  shear_soulsby = 3,
  shear_wu = 4,
};

// Layer thickness methods, 0-based (thickness_method_names).
enum sed_thickness_method : int {
  thickness_none = 0,
  thickness_constant = 1,
  thickness_layer_thickness = 2,
  thickness_layer_dataset = 3,
};

// Bed composition methods, 0-based (composition_method_names).
enum sed_composition_method : int {
  composition_none = 0,
  composition_d50_sigma = 1,
  composition_d16_d50_d84 = 2,
  composition_d35_d50_d90 = 3,
  composition_size_class_fractions = 4,
  composition_fractions_dataset = 5,
  composition_percentiles = 6,
};

struct sed_class_record {
  std::string class_name;           // NAME, at most 100 characters
  int diameter_kind = diameter_none;
  real diameter = -1.0f;            // mm, characteristic diameter; negative: not given
  real lower_limit = -1.0f;         // mm
  real upper_limit = -1.0f;         // mm
  int fall_method = fall_unset;
  real fall_velocity = -1.0f;       // m/s, given
  int shear_method = shear_unset;
  real critical_shields = -1.0f;    // given critical Shields parameter
  real critical_stress = -1.0f;     // Pa, given critical shear stress
  real corey = 0.7f;                // Corey shape factor of the class
  bool corey_given = false;         // the class's block gave a shape factor
};

// A percentile dataset of a layer.
struct pct_slot {
  std::string pct_file;
  std::string pct_path;
  array1<real> pct_values;          // per cell, read at initialisation
  bool pct_given = false;
};

struct sed_layer_record {
  int thickness_method = thickness_none;
  real thickness = -999.0f;         // m, with the CONSTANT method
  std::string thickness_file;       // with the LAYER_DATASET method
  std::string thickness_path;
  bool layer_specified = false;     // defined by its block or by a card for all layers
  int composition_method = composition_none;
  array1<real> class_fractions;     // nsed entries with SIZE_CLASS_FRACTIONS; empty otherwise
  real sigma = -999.0f;             // geometric standard deviation (D50_SIGMA)
  std::array<pct_slot, percentile_count> pct_slots;  // one per entry of percentile_list
};

// 1-based tables; their sizes follow nsed and nlayers at each resize.
using sed_class_table = array1<sed_class_record>;
using sed_layer_table = array1<sed_layer_record>;

}  // namespace xur
