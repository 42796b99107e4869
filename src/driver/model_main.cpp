// The program's entry and the report blocks that frame a simulation.

#include "driver/model_main.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

#include "coupling/steering.h"
#include "driver/flow_driver.h"
#include "driver/startup.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/run_lock.h"
#include "frame/text.h"
#include "input/hotstart_state.h"
#include "run/model_run.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/wave_run.h"

namespace xur {

// Frames a simulation from process set-up to its closing report. model_main settles the inputs,
// takes the folder's lock and creates the diagnostic file, in that order, then hands over to the
// wave-only run or to the flow driver. The flow driver calls back here for the run summary and for
// the start and end blocks. The start block leaves its clock and CPU readings in run.timing, and
// the end block subtracts them, so the start block must come first.
void flush_denormals_to_zero() {
#if defined(__SSE__) || defined(__x86_64__)
  // Flush-to-zero and denormals-are-zero: tiny intermediate values in the
  // solvers would otherwise slow every operation on them by orders of
  // magnitude.
  _mm_setcsr(_mm_getcsr() | 0x8040);
#endif
}

namespace {

// The cast makes a negative n a huge length, so n must be 0 or more.
std::string stars(int n) { return std::string(static_cast<std::size_t>(n), '*'); }

// A summary label padded to its column.
std::string label(const std::string& text, std::size_t width) {
  std::string s = text;
  // A text longer than the width is kept whole, which pushes its value out of the column.
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

std::string now_text(clock_state& c, double& seconds) {
  date_time_record now = current_date_time();
  // The seconds are formed from the same record as the date text, so both describe one reading of
  // the clock.
  seconds = clock_seconds(c, &now);
  return trimmed(time_cal2str(now.year, now.month, now.day, now.hour, now.minute, now.second));
}

// Building the block also starts the timers: a second call would restart the elapsed and CPU
// times, and the driver's clock report counts from clock_start too.
message_lines start_block(model_run& run) {
  run.timing.cpu_start = cpu_seconds();
  std::string date = now_text(run.wall_clock, run.timing.clock_start);
  return {"", stars(25), "  START OF SIMULATION ", "  " + date, stars(25)};
}

message_lines end_block(model_run& run) {
  double now = 0.0;
  std::string date = now_text(run.wall_clock, now);
  double elapsed = now - run.timing.clock_start;
  double cpu = cpu_seconds() - run.timing.cpu_start;
  message_lines lines{"", stars(33), "  END OF SIMULATION ", "  " + date,
                      "  - Clock time: " + trimmed(time_sec2str(elapsed))};
  // The speed rests on time_start, which flow_start sets after the start block and before the
  // first step. A run that advances from 3600 s to 7200 s of model time in 10 s of clock time
  // shows 360.00.
  if (run.control.flow_flag) {
    // Model seconds advanced in this run per clock second (a hot start
    // begins later than 0); a run too short to time shows 0.
    double speed = elapsed > 0.0 ? (run.clock.time_dp - run.clock.time_start) / elapsed : 0.0;
    lines.push_back("  - Computational Speed: " + ff::F(speed, 8, 2));
  }
  lines.push_back("  - CPU time:   " + trimmed(time_sec2str(cpu)));
  lines.push_back(stars(33));
  return lines;
}

// This path never enters the flow driver, so no cards are read: the steering interval, the time
// and the cold start are set by hand, and the blocks and the closing of the wave outputs, which
// flow_start and flow_end would otherwise see to, are done here.
void wave_only_run(model_run& run) {
  diag_write_block(run.diag, start_block(run));
  run.control.steering_interval = 3.0f;
  run.clock.time = 0.0f;
  run.hotstart.cold_start = true;
  // The wave model's messages go into the file held open here.
  diag_hold(run.diag);
  wave_model_run(run);
  close_output_units(run);
  diag_release(run.diag);
  diag_write_block(run.diag, end_block(run));
}

}  // namespace

message_lines banner_lines(const model_run& run) {
  const version_record& v = run.version;
  std::string frame = " " + stars(58);
  return {"",
          frame,
          std::string(26, ' ') + "XUR",
          "           XUR2D, Version " + ff::F(v.version_number, 5, 2) + "." + ff::I(v.revision_number, 2, 2) +
              " " + (v.release_flag ? "RELEASE" : "BETA"),
          "               Last updated - " + v.release_date,
          "",
          frame,
          ""};
}

// flow_start calls this after the whole start-up, so the elapsed and CPU times of a flow run leave
// out the reading of cards and grid.
void print_start_banner(model_run& run) { diag_write_block(run.diag, start_block(run)); }

void print_end_banner(model_run& run) { diag_write_block(run.diag, end_block(run)); }

// Gathers its lines first and writes them as one block. The flow start-up calls it after the card
// loop, so it shows the settings as the cards left them.
void print_run_summary(model_run& run) {
  const run_control& c = run.control;
  const run_files& f = run.files;
  message_lines out;
  if (flow_runs(c.run_mode)) {
    path_parts card = split_path(f.card_file);
    out.push_back("");
    out.push_back(label("XUR-Flow Path:", 31) + " " + f.flow_path);
    out.push_back(label("XUR-Flow Card File:", 31) + " " + card.name + "." + card.extension);
    out.push_back(label("Input Version:", 31) + ff::F(run.version.input_version, 5, 2));
  }
  if (c.run_mode == mode_coupled || c.run_mode == mode_wave_alone) {
    path_parts sim = split_path(f.wave_sim_file);
    out.push_back("");
    out.push_back(label("XUR-Wave Path:", 31) + " " + f.wave_path);
    out.push_back(label("XUR-Wave Sim File:", 31) + " " + sim.name + "." + sim.extension);
    if (c.run_mode == mode_coupled) {
      out.push_back("");
      out.push_back("Steering Mode:                  ON");
      // The interval is held in seconds: 10800 prints as 3.000 hrs. The label is two columns
      // narrower than the others because the eight-wide number brings its own leading blanks,
      // which lines the value up with the ON above.
      out.push_back(label("Steering Interval:", 29) + ff::F(c.steering_interval / 3600.0, 8, 3) + " hrs");
      out.push_back("Wave-to-Flow Coupling:");
      out.push_back("  Temporal Interpolation:       LINEAR");
      out.push_back("");
      out.push_back("  Temporal Extrapolation: ");
      out.push_back("    Water Level: ");
      switch (c.wse_transfer_method) {
        case wse_zero: out.push_back("      wse(wave_time,wave_grid) = 0.0"); break;
        case wse_flow_level: out.push_back("      wse(wave_time,wave_grid) = wse(flow_time,flow_grid)"); break;
        case wse_boundary_mean: out.push_back("      wse(wave_time,wave_grid) = tide(wave_time,flow_grid)"); break;
        // The flow level is shifted by the change of the boundary level between the two times: a
        // level of 0.5 with a tide going from 0.4 to 0.6 gives 0.7.
        case wse_flow_plus_boundary_change:
          out.push_back("      wse(wave_time,wave_grid) = wse(flow_time,flow_grid) ");
          out.push_back("             + tide(wave_time) - tide(flow_time)");
          break;
        default: break;
      }
      out.push_back("    Current Velocities:");
      switch (c.vel_transfer_method) {
        case vel_zero: out.push_back("      vel(wave_time,wave_grid) = 0.0"); break;
        case vel_flow_current: out.push_back("      vel(wave_time,wave_grid) = vel(flow_time,flow_grid)"); break;
        default: break;
      }
      out.push_back("    Bed Elevation: ");
      switch (c.zb_transfer_method) {
        case zb_wave_own: out.push_back("      zb(wave_grid) = zb(wave_grid)"); break;
        case zb_flow_bed: out.push_back("      zb(wave_time,wave_grid) = zb(flow_time,flow_grid)"); break;
        // Carries over the bed change, not the bed, so the wave grid keeps its own start
        // elevations: if the flow bed goes from -4.0 to -4.3, a wave cell that began at -5.0
        // stands at -5.3.
        case zb_wave_plus_change:
          out.push_back("      zb(wave_time,wave_grid) = zb(start_time,wave_grid) ");
          out.push_back("           + zb(flow_time,flow_grid) - zb(start_time,flow_grid)");
          break;
        default: break;
      }
    }
  } else if (c.run_mode == mode_waves_from_datasets) {
    const wave_dataset_paths& w = run.coupling.datasets;
    out.push_back(label("Wave Height Dataset:", 31) + " " + w.wave_height_dset);
    out.push_back(label("Wave Period Dataset:", 31) + " " + w.wave_period_dset);
    out.push_back(label("Wave Direction Dataset:", 31) + " " + w.wave_dir_dset);
    out.push_back(label("Wave Dissipation Dataset:", 31) + " " + w.wave_diss_dset);
    out.push_back(label("Radiation Stress Dataset:", 31) + " " + w.wave_rstress_dset);
  }
  diag_write_block(run.diag, out);
}

void model_main(model_run& run, const std::vector<std::string>& args) {
  // The mode sits in a control register of the calling thread, so it is set before any computing;
  // on a build without SSE the call does nothing.
  flush_denormals_to_zero();
  run.version = version_record{};
  // The defaults go in before the inputs are resolved; the other way round they would overwrite
  // what get_input_files sets.
  run_control_defaults(run);
  get_input_files(run, args);

  // One run to a folder: a second one would delete and interleave the
  // first one's results, its diagnostic file first of all. The lock lies
  // beside the card file (beside the simulation file of a wave-only run)
  // and is held to the end of the run.
  run_lock lock;
  // The name is appended without a separator, so the directory part must end in its own or be
  // empty.
  const std::string lock_file = split_path(run.diag.diag_file).directory + "XUR.lock";
  std::string reason;
  if (!lock.take(lock_file, reason)) {
    // No diagnostic file has been created yet, so start-up errors go to the console.
    startup_error(run.diag.console, {"ERROR: Could not take the lock file: " + lock_file, "  " + reason});
  }
  run.diag.lock_file = lock_file;

  run.diag.banner = banner_lines(run);
  // Asked before diag_create, so that a file of another origin under this name is reported and not
  // replaced.
  if (diag_existing_file(run.diag, run.diag.diag_file) == output_file_kind::foreign) {
    startup_error(run.diag.console, {"ERROR: Could not create the diagnostic file: " + run.diag.diag_file,
                                     "  A file of that name exists and is not a diagnostic file of XUR"});
  }
  if (!diag_create(run.diag)) {
    startup_error(run.diag.console, {"ERROR: Could not create the diagnostic file: " + run.diag.diag_file});
  }
  diag_write_block(run.diag, run.diag.banner);

  if (run.control.run_mode == mode_wave_alone) {
    wave_only_run(run);
  } else {
    // Takes each mode but wave-alone, the one with waves from datasets included, and passes no
    // options, so no start level is applied.
    flow_main(run);
  }
}

}  // namespace xur
