/*
 * Layers the wave messages so that a stop passes through the notice and the notice through the
 * console, which puts a fatal condition's lines out before the exception is thrown.
 */
#include "wave/driver/wave_messages.h"

#include "run/model_run.h"

namespace xur {

bool wave_coupled(const model_run& run) { return run.control.run_mode == mode_coupled; }

void wave_console(model_run& run, const message_lines& lines) {
  for (const auto& l : lines) run.diag.console.line(l);
  // One flush after the whole batch, so the lines don't sit in the buffer during a long
  // computation.
  run.diag.console.output().flush();
}

void wave_notice(model_run& run, const message_lines& lines) {
  wave_console(run, lines);
  if (wave_coupled(run)) diag_write_file(run.diag, lines);
}

void wave_stop(model_run& run, const message_lines& lines) {
  wave_notice(run, lines);
  throw fatal_stop();
}


std::string wave_quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace xur
