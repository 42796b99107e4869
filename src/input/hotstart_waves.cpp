// The coupled wave state across a hot start.
//
// Between two exchanges the flow takes its wave fields from two wave
// records, the previous and the next exchange's, blended in time; the next
// exchange runs the wave model on the flow as it then stands. A run
// continued from a hot start that rebuilt them by running the wave model at
// the join, and took that one field for both records, had wave heights
// 0.02 m off and surf-zone currents off by as much as the currents
// themselves until the records were replaced. The hot start therefore
// carries, under "Cells/" below its group path on every grid kind:
//
//   per flow cell 1..ncellsD, ghost cells included (the records reach
//   them), one step each:
//     the two records, <field>_Previous and <field>_Next, of the eight
//       fields Wave_Height, Wave_Period, Wave_Direction_X and _Y (the unit
//       vector), Wave_Stress_X and _Y, Wave_Dissipation, Wave_Breaking;
//     the step's fields as the last step left them (the first record of
//       the continued run shows them): those eight, Wave_Angle,
//       Wave_Length, Wave_Bot_Orb_Vel, Wave_Orb_Vel_Rep, Roller_Field;
//     Wave_Wet_Since_Exchange, the wet history since the last wave run
//       that the next flow-to-wave transfer reads with sediment on;
//     Wave_Flux_Velocity_X and _Y, the flow's mass-flux velocity, which
//       the next exchange takes from the currents it sends;
//   per wave grid point (wave_ni x wave_nj, i fastest), one step each:
//     Wave_Grid_Depth, the depth the wave model was last handed (a point
//       dry at an exchange keeps the one before);
//     with the roller on, Wave_Grid_Roller_Field (the roller's start at
//       the next exchange), Wave_Grid_Roller_Dissipation (kept at the
//       points a sweep leaves) and Wave_Grid_Roller_Force_X and _Y;
//   and on the group of Wave_Height_Previous the property Steering_State:
//     the times of the two records (s), the mean boundary levels at the
//     flow and wave times of the last exchange (m), the steering cycle and
//     the spectra the first run of the chain passed over.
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
constexpr const char* first_record = "Wave_Height_Previous";

struct flow_cell_field {
  const char* name;
  array1<real> wave_on_flow::*field;
};

// Every field of the wave fields on the flow grid that a step carries or
// shows; the first names the group of the steering state.
constexpr flow_cell_field wave_cell_fields[] = {
    {"Wave_Height_Previous", &wave_on_flow::Whgt1},
    {"Wave_Period_Previous", &wave_on_flow::Wper1},
    {"Wave_Direction_X_Previous", &wave_on_flow::wunitx1},
    {"Wave_Direction_Y_Previous", &wave_on_flow::wunity1},
    {"Wave_Stress_X_Previous", &wave_on_flow::wavestrx1},
    {"Wave_Stress_Y_Previous", &wave_on_flow::wavestry1},
    {"Wave_Dissipation_Previous", &wave_on_flow::wavediss1},
    {"Wave_Breaking_Previous", &wave_on_flow::wavebrk1},
    {"Wave_Height_Next", &wave_on_flow::Whgt2},
    {"Wave_Period_Next", &wave_on_flow::Wper2},
    {"Wave_Direction_X_Next", &wave_on_flow::wunitx2},
    {"Wave_Direction_Y_Next", &wave_on_flow::wunity2},
    {"Wave_Stress_X_Next", &wave_on_flow::wavestrx2},
    {"Wave_Stress_Y_Next", &wave_on_flow::wavestry2},
    {"Wave_Dissipation_Next", &wave_on_flow::wavediss2},
    {"Wave_Breaking_Next", &wave_on_flow::wavebrk2},
    {"Wave_Height", &wave_on_flow::Whgt},
    {"Wave_Period", &wave_on_flow::Wper},
    {"Wave_Direction_X", &wave_on_flow::wunitx},
    {"Wave_Direction_Y", &wave_on_flow::wunity},
    {"Wave_Stress_X", &wave_on_flow::wavestrx},
    {"Wave_Stress_Y", &wave_on_flow::wavestry},
    {"Wave_Dissipation", &wave_on_flow::wavediss},
    {"Wave_Breaking", &wave_on_flow::wavebrk},
    {"Wave_Angle", &wave_on_flow::Wang},
    {"Wave_Length", &wave_on_flow::Wlen},
    {"Wave_Bot_Orb_Vel", &wave_on_flow::Worb},
    {"Wave_Orb_Vel_Rep", &wave_on_flow::Worbrep},
    {"Roller_Field", &wave_on_flow::wave_roller_fl},
    {"Wave_Wet_Since_Exchange", &wave_on_flow::wet_steer},
};

// The cell datasets with the arrays they come from or go to.
std::vector<std::pair<std::string, std::vector<real>*>> cell_arrays(model_run& run) {
  std::vector<std::pair<std::string, std::vector<real>*>> out;
  wave_on_flow& w = run.coupling.waves;
  for (const flow_cell_field& f : wave_cell_fields) out.emplace_back(f.name, &(w.*f.field).vec());
  out.emplace_back("Wave_Flux_Velocity_X", &run.flow.us.vec());
  out.emplace_back("Wave_Flux_Velocity_Y", &run.flow.vs.vec());
  return out;
}

// The wave grid datasets: the depth, and the roller's fields while it is on.
std::vector<std::pair<std::string, std::vector<real>*>> wave_grid_arrays(model_run& run) {
  std::vector<std::pair<std::string, std::vector<real>*>> out;
  out.emplace_back("Wave_Grid_Depth", &run.wave.flow_fields.flow_depth.vec());
  roller_wave_fields& r = run.coupling.roller_fields;
  if (run.coupling.roller.roller_on) {
    out.emplace_back("Wave_Grid_Roller_Field", &r.eroll_wg.vec());
    out.emplace_back("Wave_Grid_Roller_Dissipation", &r.droll_wg.vec());
    out.emplace_back("Wave_Grid_Roller_Force_X", &r.frollx_wg.vec());
    out.emplace_back("Wave_Grid_Roller_Force_Y", &r.frolly_wg.vec());
  }
  return out;
}

std::string carried_path(const std::string& group_path) { return hotstart_cells_path(group_path); }

// One append per kind of location; arrays of another size (not made in
// this run) are left out.
void append(model_run& run, const std::string& file, const std::string& path,
            const std::vector<std::pair<std::string, std::vector<real>*>>& arrays, std::size_t n) {
  std::vector<values_dataset> step;
  for (const auto& [name, values] : arrays) {
    if (values->size() == n && n > 0) step.push_back({name, values});
  }
  write_values_step(run, file, path, step, run.clock.time_hours);
  if (run.hotstart.write_hook) {
    for (const values_dataset& d : step) run.hotstart.write_hook("Cells/" + d.name);
  }
}

}  // namespace

void waves_write_hotstart(model_run& run, const std::string& file) {
  if (run.control.run_mode != mode_coupled || run.coupling.waves.Whgt1.empty()) return;
  const std::string path = carried_path(run.hotstart.hs_path);
  const std::size_t cells = static_cast<std::size_t>(run.geometry.ncellsD);
  const wave_grid_fields& e = run.coupling.wave_grid;
  append(run, file, path, cell_arrays(run), cells);
  append(run, file, path, wave_grid_arrays(run), static_cast<std::size_t>(e.wave_ni) * e.wave_nj);

  const steer_state& s = run.coupling.steering;
  std::vector<double> state = {s.wave_time_prev,
                               s.wave_time_next,
                               static_cast<double>(e.tide_flow_time),
                               static_cast<double>(e.tide_wave_time),
                               static_cast<double>(run.control.steering_cycle),
                               static_cast<double>(run.wave.hot_start_skipped)};
  if (!hotstart_group_property(file, path + first_record, steering_property, state, true)) {
    diag_error(run.diag, "Could not write hot start file: " + file,
               "  Property " + std::string(steering_property) + " of " + path + first_record);
  }
}

bool waves_in_hotstart(model_run& run, hotstart_steering& carried) {
  const hotstart_settings& hs = run.hotstart;
  if (hs.cold_start || run.control.run_mode != mode_coupled) return false;
  std::vector<double> state(6, 0.0);
  const std::string path = carried_path(hs.ic_path) + first_record;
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
  const std::string path = carried_path(hs.ic_path);
  // Each array is read at the size the set-up gave it; a dataset of
  // another count stops the run naming both.
  auto read = [&](const std::string& name, std::vector<real>& values, const char* what) {
    int status = -1;
    read_values_last_nolu(run, file, path + name, values, what, status);
    return status >= 0;
  };
  int missing = 0;
  for (auto& [name, values] : cell_arrays(run)) {
    if (!read(name, *values, " cells")) ++missing;
  }
  bool roller_missing = false;
  for (auto& [name, values] : wave_grid_arrays(run)) {
    if (!read(name, *values, " wave grid points")) {
      if (name.rfind("Wave_Grid_Roller", 0) == 0) roller_missing = true; else ++missing;
    }
  }
  if (missing > 0) {
    diag_error(run.diag, "Could not read the wave fields of hot start file: " + file,
               "  " + std::to_string(missing) + " of its datasets under " + path + " are missing");
  }
  diag_message(run.diag, "Read the wave fields of the last exchanges: " + path);
  if (roller_missing) diag_message(run.diag, "The hot start holds no roller fields: the roller starts from none");
}

}  // namespace xur
