#pragma once
// Save points: named locations at which the run writes time series of the
// variables of a group (HYDRO, SEDIMENT, SALINITY, WAVES) into one small
// text file per variable, at the group's own interval of model time. The
// output cards hand each point to savept_point; the set-up and the writer
// are in point_outputs.h.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

enum savept_group_number : int { savept_hydro = 1, savept_sediment, savept_salinity, savept_waves };
constexpr int savept_group_count = 4;

enum savept_kind : int { savept_scalar = 1, savept_vector = 2 };

// What a variable of a group writes at each point.
enum class savept_quantity {
  water_level,            // HYDRO "eta"
  velocity,               //       "uv"
  unit_flow,              //       "flux": velocity x depth
  total_depth,            //       "totdep"
  suspended_load,         // SEDIMENT "susp_conc"
  transport,              //          "trans"
  suspended_diffusivity,  //          "susp_epsv": over the classes of the top bed layer
  suspended_beta,         //          "susp_beta": the same
  salinity,               // SALINITY "salt"
  wave_height,            // WAVES "height"
  wave_period,            //       "period"
  wave_height_vector,     //       "hgt-vec": the height along the wave direction
  wave_dissipation,       //       "diss"
};

struct savept_variable {
  std::string name;   // "eta", "uv", ...
  std::string units;  // units text of the file header
  int kind = savept_scalar;
  savept_quantity quantity = savept_quantity::water_level;
  int unit = 0;      // file handle number (save-point set-up)
  std::string file;  // file name (save-point set-up)
};

struct savept_location {
  std::string name;  // between double quotes, never cut
  int cell = 0;      // active cell
  real x = 0.0f;     // m, in the frame of the grid file's projection
  real y = 0.0f;
  std::string place;  // "  Line n of <card file>" of its card, for a stop on it
};

struct savept_group {
  std::string name;      // HYDRO, SEDIMENT, SALINITY, WAVES
  bool on = false;       // a point was added
  real interval = 0.0f;  // s of model time between two records
  array1<savept_variable> variables;
  std::vector<savept_location> points;
};

// A point as the cards give it: its name, cell and coordinates and up to
// four group words (blank when not given).
struct savept_entry {
  std::string name;
  int cell = 0;
  real x = 0.0f;
  real y = 0.0f;
  std::array<std::string, 4> group_words;
  std::string place;  // its card's line, as card_line_place gives it
};

struct savept_groups {
  array1<savept_group> group;  // savept_hydro .. savept_waves
  std::string label;           // SAVE_POINT_LABEL
  std::string list_file;       // the ".spx" file naming every save-point file
};

// The group a word names (HYDRO or FLOW, SEDIMENT or SED, SALINITY, SAL or
// SALT, WAVE or WAVES; exactly as written); 0 for none.
int savept_group_of(std::string_view word);
// Every word that names a group, for the nearest to one that names none.
std::vector<std::string_view> savept_group_words();

// Enters one save point into each group that one of its words names, once
// per word, and switches the save points on. The card readers refuse a
// word that names no group before.
void savept_point(model_run& run, const savept_entry& point);
// Appends one point to group g (savept_hydro .. savept_waves) and switches
// the group on.
void savept_group_add(model_run& run, int g, const std::string& name, int cell, real x, real y,
                      const std::string& place = {});

}  // namespace xur
