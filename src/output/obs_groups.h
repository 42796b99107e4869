#pragma once
// The four groups of observation cells: the cells listed in a block of the
// card file, whose values the run writes at a fixed increment of model
// time into one text file per variable.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

enum obs_group_number : int { obs_time_series = 1, obs_flow_rate, obs_transport, obs_bed_composition };
constexpr int obs_group_count = 4;

struct obs_group {
  std::string name;               // Time_Series, Flow_Rate, Transport, Bed_Composition
  bool on = false;                // set by the group's block card
  real increment = 0.0f;          // s of model time between two records
  array1<std::string> variables;  // fixed by the block card
  array1<std::string> files;      // one per variable (observation-cell set-up)
  array1<int> cells;              // grid-file cell numbers as listed in the block
  array1<int> lines;              // the card-file line of each listed cell, for the stop on one
  std::string block;              // the block card as written and the card file, for the same
  std::string card_file;
  array1<int> active;             // the active cell of each listed cell, 0 for a land cell (set-up)
};

}  // namespace xur
