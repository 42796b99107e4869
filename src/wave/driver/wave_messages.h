#pragma once
// How the wave model talks. Its notices go to the console; in a coupled run
// (run mode 3) most of them go to the diagnostic file as well, which the
// coupling holds open during the call; a wave-only run copies nothing there.
// A fatal condition writes its lines the same way and stops the run at once
// (exit status 1) without waiting for a key.

#include <string>

#include "frame/diag.h"

namespace xur {

struct model_run;

bool wave_coupled(const model_run& run);

// Lines to the console only.
void wave_console(model_run& run, const message_lines& lines);
// Lines to the console and, in a coupled run, to the diagnostic file.
void wave_notice(model_run& run, const message_lines& lines);
// Lines as wave_notice, then the stop.
[[noreturn]] void wave_stop(model_run& run, const message_lines& lines);

// A file name in double quotes, as the messages name files.
std::string wave_quoted(const std::string& name);

}  // namespace xur
