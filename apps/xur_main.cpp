#include <csignal>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "driver/model_main.h"
#include "frame/diag.h"
#include "frame/unfinished_file.h"
#include "run/model_run.h"

namespace {

// Reports a failure that reached the entry unreported and returns the
// status of a fatal stop. The run is released first, so that the report
// does not compete with it for memory; only its messages are kept.
int report_unexpected(std::unique_ptr<xur::model_run>& run, const std::string& what) {
  xur::diag_state diag = std::move(run->diag);
  run.reset();
  try {
    xur::diag_unexpected_stop(diag, what);
  } catch (...) {
    // The stop itself, or a report that could not be written.
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file size limit (`ulimit -f`, a batch system's limit
  // per file) would otherwise kill the process without a word, half-way
  // through whatever file met it. Ignored, it fails as a write with "File
  // too large" and stops the run as a full disk does, naming the file.
  std::signal(SIGXFSZ, SIG_IGN);
  // A run ended by a stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) leaves
  // no temporary file of a write it could not finish (the hot start's).
  xur::remove_unfinished_files_on_stop_signals();
  auto run = std::make_unique<xur::model_run>();
  try {
    const std::vector<std::string> args(argv + 1, argv + argc);
    xur::model_main(*run, args);
  } catch (const xur::fatal_stop&) {
    return 1;
  } catch (const std::bad_alloc&) {
    return report_unexpected(run, "Out of memory");
  } catch (const std::exception& e) {
    return report_unexpected(run, std::string("Unexpected failure: ") + e.what());
  } catch (...) {
    return report_unexpected(run, "Unexpected failure");
  }
  return 0;
}
