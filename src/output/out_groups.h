#pragma once
// The thirteen output groups. A group writes its solution datasets into
// its file at the times of the time list it follows; the cards give the
// list number, the file set-up copies the list's times and decides which
// groups are active, and the output step moves the index on as the times
// pass.

#include <string>

#include "frame/array.h"

namespace xur {

// Group numbers, in the order of the records.
enum out_group_number : int {
  group_wse = 1,
  group_vel,
  group_eddy,
  group_sed,
  group_morph,
  group_salt,
  group_wave,
  group_met,
  group_trans,
  group_bedcomp,
  group_sedfrac,
  group_waveadv,
  group_fric
};
constexpr int out_group_count = 13;

struct out_group {
  std::string name;      // WSE, VEL, ... (set by the file set-up; nothing computes with it)
  bool active = false;   // writes its datasets at its list times
  int list_number = 0;   // 0 none, else the time list 1 to 4
  int index = 0;         // the first list time not yet passed, from 1
  array1<double> times;  // hours of model time, copied from the list
  std::string file;      // model data file of the group's datasets
  int count() const { return times.size(); }
};

}  // namespace xur
