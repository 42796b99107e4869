// libFuzzer entry over the hot start file of a continued run. Each input
// becomes the hot start (hot.h5) of a small case that the program ran and
// saved: the case folder named by XUR_FUZZ_HOTSTART_CASE (see
// tests/fuzz/make_hotstart_case.sh, which also writes the seed) is copied
// into a scratch folder once, and every input runs the whole program on it
// as a modeller would, from the card file to its last step: the hot start
// read, every piece of it taken over, and a few steps on from it. A fatal
// stop is an accepted outcome (a damaged file stops naming itself);
// anything else that escapes (another exception, a crash, a sanitizer
// report, a hang the fuzzer's -timeout catches) is a finding.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "driver/model_main.h"
#include "frame/diag.h"
#include "run/model_run.h"
#include "fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// The scratch folder holding a copy of the case; the run works in it.
const std::string& scratch() {
  static const std::string dir = [] {
    const char* from = std::getenv("XUR_FUZZ_HOTSTART_CASE");
    if (from == nullptr || !fs::is_regular_file(fs::path(from) / "case.xrcards")) {
      std::fprintf(stderr, "XUR_FUZZ_HOTSTART_CASE must name a folder made by make_hotstart_case.sh\n");
      std::abort();
    }
    const std::string made = xur::fuzz::make_scratch_folder("xur_hotstart_fuzz");
    for (const auto& entry : fs::directory_iterator(from)) {
      if (entry.is_regular_file()) fs::copy_file(entry.path(), made + entry.path().filename().string());
    }
    return made;
  }();
  return dir;
}

// The folder the fuzzer was started in: its corpus and artifact paths may
// be relative to it.
const fs::path& start_folder() {
  static const fs::path dir = fs::current_path();
  return dir;
}

// The outputs of the input before never steer this one: only the case's
// own files stay.
void clear_outputs(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "case.xrcards" || name.rfind("case_grid", 0) == 0 || name.rfind("chan", 0) == 0) continue;
    fs::remove_all(entry.path(), ec);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = scratch();
  const fs::path& home = start_folder();
  clear_outputs(dir);
  xur::fuzz::write_input(dir + "hot.h5", data, size);
  std::istringstream in;  // empty: every wait ends at once
  std::ostringstream out;
  auto run = std::make_unique<xur::model_run>();
  run->diag.console.in = &in;
  run->diag.console.out = &out;
  if (chdir(dir.c_str()) != 0) std::abort();
  try {
    xur::model_main(*run, {"case.xrcards"});
  } catch (const xur::fatal_stop&) {
    // The file was refused in the program's own words.
  }
  run.reset();  // closes the run's files
  if (chdir(home.c_str()) != 0) std::abort();
  xur::fuzz::require_hdf5_closed();
  return 0;
}
