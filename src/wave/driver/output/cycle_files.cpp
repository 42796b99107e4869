/*
 * Keeps the number of the steering cycle in a small text file, so that one program run can tell
 * the next how far the cycles have come; a counter that cannot be read counts as 0.
 */
#include "wave/driver/output/cycle_files.h"

#include "frame/fortran_format.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "run/model_run.h"
#include "wave/driver/input/line_reader.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/wave_messages.h"

namespace xur {

int read_cycle_counter(const std::string& file) {
  line_reader in;
  int count = 0;
  if (file_exists(file) && in.open(file) && in.read(count) == read_ok) return count;
  return 0;
}

void write_cycle_counter(model_run& run, const std::string& file, int count) {
  // Must come before the open, which replaces the file's content: a counter name that is also an
  // input stops the run here.
  refuse_wave_output(run, "the cycle counter " + file, file);
  text_file out(wave_write_stop(run), file, text_mode::replace);
  out << (ff::list() << count).str() << '\n';
  out.close();
  wave_console(run, {"", " *** Please check Cycle Number ***", ff::list() << "     You are in Cycle" << count,
                     "     Check Cycle Number is correct not!!", " *** Modify " + file + " for correct cycle?", ""});
}

bool marks_cycle(const model_run& run, int cycle) {
  return run.wave.options.swsteer && run.wave.options.steer_cycle == cycle;
}

}  // namespace xur
