// The spectrum loop: one time step after another, each treated in one pass,
// or in two views (from the seaward side, then from the opposite side) when
// a second view is asked for.

#include "wave/driver/spectrum_loop.h"

#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "wave/driver/spectrum/grid_orientation.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/spectrum/spectrum_preparation.h"
#include "wave/driver/spectrum/spectrum_record.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// One pass; false when the spectrum input ended.
bool treat_pass(model_run& run, int view_pass) {
  wave_model& w = run.wave;
  start_pass(run, view_pass);
  if (view_pass != 2) update_total_depth(run);
  if (view_pass != 2 || w.options.spec2_open) {
    if (read_spectrum_record(run) != spectrum_read::ok) return false;
    measure_incident_spectrum(run);
  } else if (!second_view_from_wind(run)) {
    end_spectrum_pass(run, false);
    return true;
  }
  shape_incident_spectrum(run);
  if (w.options.ibnd > 0 && !read_boundary_points(run)) return false;
  if (finish_incident_spectrum(run)) {
    end_spectrum_pass(run, false);
    return true;
  }
  orient_pass(run);
  read_pass_fields(run);
  set_pass_cells(run);
  regroup_frequencies(run);
  end_spectrum_pass(run, true);
  return true;
}

}  // namespace

bool treat_next_spectrum(model_run& run) {
  wave_model& w = run.wave;
  w.orientation = corner_lower_left;
  ++w.itms;
  if (w.itms == 2 && file_exists("nest.dat")) {
    wave_console(run, {"", ff::list() << "inside time loop, itms = " << w.itms, ""});
    // A steering cycle treats one spectrum per program run.
    if (w.options.swsteer) return false;
  }
  if (w.options.iview <= 0) return treat_pass(run, 0);
  return treat_pass(run, 1) && treat_pass(run, 2);
}

}  // namespace xur
