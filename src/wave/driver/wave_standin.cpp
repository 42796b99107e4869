#include "run/model_run.h"
#include "wave/driver/spectrum/pass_steps.h"
#include "wave/driver/spectrum/spectrum_record.h"

namespace xur {

// Until several points per record are combined, the target height of a
// nesting record is that of its first point; the further points are read
// over so that the next record is found.
bool read_boundary_points(model_run& run) {
  wave_model& w = run.wave;
  w.pass.hs_target = w.spectrum.rec_hs(1);
  line_reader& f = w.pass.view_pass == 2 ? w.units.spectrum2 : w.units.spectrum;
  for (int s = 2; s <= w.pass.points; ++s) {
    const spectrum_read status = skip_spectrum(run, f, true);
    if (status == spectrum_read::end_at_stamp) return false;
    if (status == spectrum_read::end_inside) {
      report_end_inside_record(run);
      return false;
    }
  }
  return true;
}

}  // namespace xur
