#pragma once
// The simulation statistics: per cell maxima, averages and residual values
// of the flow, sediment and salinity fields over a window of model time,
// written once, when the window closes, into the statistics file
// <flow path><project>_stat.h5.
//
// Behind this header: stat_settings.cpp, stat_writers.cpp.

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"
#include "output/stat_groups.h"

namespace xur {

struct model_run;
class card_stream;

// Every group off, every window unset, the statistics file named.
void stat_default(model_run& run);
// GLOBAL_STATISTICS, HYDRO/FLOW_STATISTICS, SEDIMENT/SED_STATISTICS,
// SALINITY/SALT_STATISTICS, WAVE_STATISTICS: no values, or start, end and
// interval with an optional unit word (default hours).
bool stat_cards(model_run& run, card_stream& cards, const std::string& keyword);
// After the grid and the flow, sediment and salinity set-up: removes an
// old statistics file on a cold start, switches the groups and their
// windows, allocates the accumulators, sets the grid-quality values.
void stat_init(model_run& run);
void stat_print(model_run& run);

// Called after the output step: sample at the window's sampling times,
// close the window at its end, write the datasets, switch the group off.
void stat_write_flow(model_run& run);
void stat_write_sed(model_run& run);
void stat_write_sal(model_run& run);

// The grid smoothness of every active cell (an area-jump measure over the
// cell's neighbours and every other active cell).
void stat_grid_smoothness(const model_run& run, array1<real>& smoothness);

// The raw accumulators of a group (1 flow, 2 sediment, 3 salinity) by
// name, with its on flag and window: what a hot start carries on.
// A group's accumulators, each with its dataset's name: a list of fixed
// room, so that asking for it after every sample allocates nothing.
class stat_accumulator_list {
 public:
  using entry = std::pair<const char*, array1<real>*>;
  static constexpr std::size_t room = 28;  // the flow group's count, the largest
  stat_accumulator_list(std::initializer_list<entry> entries) {
    if (entries.size() > room) throw std::logic_error("a statistics group has more accumulators than its list holds");
    for (const entry& e : entries) items_[count_++] = e;
  }
  const entry* begin() const { return items_.data(); }
  const entry* end() const { return items_.data() + count_; }
  std::size_t size() const { return count_; }

 private:
  std::array<entry, room> items_{};
  std::size_t count_ = 0;
};

struct stat_group_state {
  const char* name;  // "Flow", "Sediment", "Salinity"
  const char* written;  // a dataset that the group's window writes
  bool* on;
  stat_window* window;
  stat_accumulator_list accumulators;
};
stat_group_state stat_group_of(model_run& run, int k);

}  // namespace xur
