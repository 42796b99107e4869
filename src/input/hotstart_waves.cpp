// The coupled wave state across a hot start.
//
// Between two exchanges the flow takes its wave fields from two wave
// records, the previous and the next exchange's, blended in time; the next
// exchange runs the wave model on the flow as it then stands. A run
// continued from a hot start that rebuilt them by running the wave model at
// the join, and took that one field for both records, had wave heights
// 0.02 m off and surf-zone currents off by as much as the currents
// themselves until the records were replaced. The hot start therefore
// carries, under "Cells/" below its group path on every grid kind, one
// step each:
//
//   Wave_Fields: the fields below one after the other, each over the flow
//     cells 1..ncellsD, ghost cells included (the records reach them):
//       the two records, previous then next, each of the eight fields
//         height, period, direction x and y (the unit vector), stress x
//         and y, dissipation, breaking;
//       the step's fields as the last step left them (the first record of
//         the continued run shows them): those eight, then the angle, the
//         length, the orbital velocity and its representative value, and
//         the roller field;
//       the wet history since the last wave run, which the next
//         flow-to-wave transfer reads with sediment on;
//       the flow's mass-flux velocity x and y, which the next exchange
//         takes from the currents it sends;
//   Wave_Grid_Depth: the depth the wave model was last handed, per wave
//     grid point (i fastest; a point dry at an exchange keeps the one
//     before);
//   Roller_Fields, with the roller on: per wave grid point the roller
//     field (the roller's start at the next exchange), its dissipation
//     (kept at the points a sweep leaves) and its force x and y, one after
//     the other;
//   and on the group of Wave_Fields the property Steering_State: the times
//     of the two records (s), the mean boundary levels at the flow and wave
//     times of the last exchange (m), the steering cycle and the spectra
//     the first run of the chain passed over.
// One dataset per kind of location keeps the file small: each dataset of a
// model data file costs some 10 kB besides its values.
//
// The wave model itself keeps nothing from one spectrum to the next that
// its fields depend on: a continued run sets it up again and passes over
// the spectra already treated (wave_model_resume). A file without these
// datasets reads as before: the steering starts the waves afresh.

#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "input/hotstart.h"
#include "output/dataset_writers.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr const char* steering_property = "Steering_State";
constexpr const char* cell_dataset = "Wave_Fields";
constexpr const char* depth_dataset = "Wave_Grid_Depth";
constexpr const char* roller_dataset = "Roller_Fields";

// The fields of Wave_Fields in their order.
std::vector<std::vector<real>*> cell_fields(model_run& run) {
  wave_on_flow& w = run.coupling.waves;
  std::vector<std::vector<real>*> out;
  for (array1<real>* a : {&w.Whgt1, &w.Wper1, &w.wunitx1, &w.wunity1, &w.wavestrx1, &w.wavestry1, &w.wavediss1,
                          &w.wavebrk1, &w.Whgt2, &w.Wper2, &w.wunitx2, &w.wunity2, &w.wavestrx2, &w.wavestry2,
                          &w.wavediss2, &w.wavebrk2, &w.Whgt, &w.Wper, &w.wunitx, &w.wunity, &w.wavestrx,
                          &w.wavestry, &w.wavediss, &w.wavebrk, &w.Wang, &w.Wlen, &w.Worb, &w.Worbrep,
                          &w.wave_roller_fl, &w.wet_steer, &run.flow.us, &run.flow.vs}) {
    out.push_back(&a->vec());
  }
  return out;
}

std::vector<std::vector<real>*> roller_fields(model_run& run) {
  roller_wave_fields& r = run.coupling.roller_fields;
  return {&r.eroll_wg.vec(), &r.droll_wg.vec(), &r.frollx_wg.vec(), &r.frolly_wg.vec()};
}

// The fields one after the other, each `n` long; empty when one is not.
std::vector<real> packed(const std::vector<std::vector<real>*>& fields, std::size_t n) {
  std::vector<real> out;
  for (const std::vector<real>* f : fields) {
    if (f->size() != n) return {};
  }
  out.reserve(fields.size() * n);
  for (const std::vector<real>* f : fields) out.insert(out.end(), f->begin(), f->end());
  return out;
}

void unpack(const std::vector<real>& values, const std::vector<std::vector<real>*>& fields, std::size_t n) {
  for (std::size_t k = 0; k < fields.size(); ++k) {
    fields[k]->assign(values.begin() + static_cast<std::ptrdiff_t>(k * n),
                      values.begin() + static_cast<std::ptrdiff_t>((k + 1) * n));
  }
}

}  // namespace

void waves_write_hotstart(model_run& run, const std::string& file) {
  if (run.control.run_mode != mode_coupled || run.coupling.waves.Whgt1.empty()) return;
  const std::string path = hotstart_cells_path(run.hotstart.hs_path);
  const wave_grid_fields& e = run.coupling.wave_grid;
  const std::size_t cells = static_cast<std::size_t>(run.geometry.ncellsD);
  const std::size_t points = static_cast<std::size_t>(e.wave_ni) * static_cast<std::size_t>(e.wave_nj);
  const std::vector<real> fields = packed(cell_fields(run), cells);
  const std::vector<real>& depth = run.wave.flow_fields.flow_depth.vec();
  std::vector<real> roller;
  if (run.coupling.roller.roller_on) roller = packed(roller_fields(run), points);
  const real t = run.clock.time_hours;
  const std::pair<const char*, const std::vector<real>*> datasets[] = {
      {cell_dataset, &fields}, {depth_dataset, &depth}, {roller_dataset, &roller}};
  for (const auto& [name, values] : datasets) {
    if (values->empty()) continue;
    write_values_step(run, file, path, name, *values, t);
    if (run.hotstart.write_hook) run.hotstart.write_hook(std::string("Cells/") + name);
  }

  const steer_state& s = run.coupling.steering;
  std::vector<double> state = {s.wave_time_prev,
                               s.wave_time_next,
                               static_cast<double>(e.tide_flow_time),
                               static_cast<double>(e.tide_wave_time),
                               static_cast<double>(run.control.steering_cycle),
                               static_cast<double>(run.wave.hot_start_skipped)};
  if (!hotstart_group_property(file, path + cell_dataset, steering_property, state, true)) {
    diag_error(run.diag, "Could not write hot start file: " + file,
               "  Property " + std::string(steering_property) + " of " + path + cell_dataset);
  }
}

bool waves_in_hotstart(model_run& run, hotstart_steering& carried) {
  const hotstart_settings& hs = run.hotstart;
  if (hs.cold_start || run.control.run_mode != mode_coupled) return false;
  std::vector<double> state(6, 0.0);
  const std::string path = hotstart_cells_path(hs.ic_path) + cell_dataset;
  if (!hotstart_group_property(trimmed(hs.ic_file), path, steering_property, state, false)) return false;
  carried.wave_time_prev = state[0];
  carried.wave_time_next = state[1];
  carried.tide_flow_time = static_cast<real>(state[2]);
  carried.tide_wave_time = static_cast<real>(state[3]);
  carried.steering_cycle = static_cast<int>(state[4]);
  carried.hot_start_skipped = static_cast<int>(state[5]);
  return true;
}

void waves_read_hotstart(model_run& run) {
  const hotstart_settings& hs = run.hotstart;
  const std::string file = trimmed(hs.ic_file);
  const std::string path = hotstart_cells_path(hs.ic_path);
  const wave_grid_fields& e = run.coupling.wave_grid;
  const std::size_t cells = static_cast<std::size_t>(run.geometry.ncellsD);
  const std::size_t points = static_cast<std::size_t>(e.wave_ni) * static_cast<std::size_t>(e.wave_nj);
  // Each dataset is read at the size this run's grids give it; one of
  // another count stops the run naming both.
  auto read = [&](const char* name, std::size_t fields, std::size_t n, const std::string& what) {
    std::vector<real> values(fields * n);
    int status = -1;
    read_values_last_nolu(run, file, path + name, values, what, status);
    if (status < 0) values.clear();
    return values;
  };
  const std::vector<std::vector<real>*> to_cells = cell_fields(run);
  const std::vector<real> fields =
      read(cell_dataset, to_cells.size(), cells,
           " values: " + std::to_string(to_cells.size()) + " fields of " + std::to_string(cells) + " cells");
  const std::vector<real> depth = read(depth_dataset, 1, points, " wave grid points");
  if (fields.empty() || depth.empty()) {
    diag_error(run.diag, "Could not read the wave fields of hot start file: " + file,
               "  " + path + (fields.empty() ? cell_dataset : depth_dataset) + " is missing");
  }
  unpack(fields, to_cells, cells);
  run.wave.flow_fields.flow_depth.vec() = depth;
  diag_message(run.diag, "Read the wave fields of the last exchanges: " + path + cell_dataset);
  if (!run.coupling.roller.roller_on) return;
  const std::vector<std::vector<real>*> to_roller = roller_fields(run);
  const std::vector<real> roller =
      read(roller_dataset, to_roller.size(), points,
           " values: " + std::to_string(to_roller.size()) + " fields of " + std::to_string(points) + " wave grid points");
  if (roller.empty()) {
    diag_message(run.diag, "The hot start holds no roller fields: the roller starts from none");
    return;
  }
  unpack(roller, to_roller, points);
}

}  // namespace xur
