#pragma once
// The start of a benchmark's flow run from a card file, as the program
// starts one, on a console that writes nothing and reads an empty input.

#include <filesystem>
#include <iostream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "driver/model_main.h"
#include "driver/startup.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "bench_support.h"

namespace bench {

// A console that keeps nothing and gives no input; it must outlive the
// run that writes to it.
struct quiet_console {
  null_buffer discard;
  std::ostream out{&discard};
  std::istringstream in;

  void attach(xur::model_run& run) {
    run.diag.console.out = &out;
    run.diag.console.in = &in;
  }
};

// Reads the card file into `run` as the program would, up to its
// diagnostic file; false (with a line on stderr naming `program`) when that
// file cannot be made. A fatal stop of the model passes through.
inline bool open_card_run(xur::model_run& run, const std::filesystem::path& card_file, const char* program) {
  xur::flush_denormals_to_zero();
  xur::run_control_defaults(run);
  xur::get_input_files(run, {card_file.string()});
  run.diag.banner = xur::banner_lines(run);
  if (!xur::diag_create(run.diag)) {
    std::cerr << program << ": cannot create " << run.diag.diag_file << "\n";
    return false;
  }
  return true;
}

}  // namespace bench
