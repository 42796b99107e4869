// libFuzzer entry over one input file of a wave-only run, chosen when built
// by XUR_FUZZ_WAVE_TARGET: 1 the depth file, 2 the spectrum file, 3 the
// simulation file, 4 the options file. Each input becomes that file in a
// scratch folder, which is also the working folder, beside small valid
// companions, and the wave model runs as the program runs it: set-up, then
// the spectrum loop. The depth target's companion spectrum file holds its
// header only; the simulation and options targets treat one record on a
// grid with a coast, so that the options that steer a pass (reflection
// lists, breaking, solver) are reached. For the spectrum target the
// first byte chooses the form: bit 0 a nested boundary (ibnd 1), bit 1 the
// input as nest.dat beside a plain spec.in. A fatal stop is an accepted
// outcome; anything else that escapes (another exception, a crash, a
// sanitizer report) is a finding. A crash leaves the process in the scratch
// folder: give -artifact_prefix= an absolute folder.

#include <hdf5.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/diag.h"
#include "run/model_run.h"
#include "wave/driver/wave_run.h"
#include "fuzz/fuzz_support.h"

#ifndef XUR_FUZZ_WAVE_TARGET
#error "XUR_FUZZ_WAVE_TARGET selects the input file"
#endif

namespace {

// The scratch folder, made once under TMPDIR; the run works in it.
const std::string& scratch() {
  static const std::string dir = xur::fuzz::make_scratch_folder("xur_wave_fuzz");
  return dir;
}

// The folder the fuzzer was started in: its corpus and artifact paths may
// be relative to it, so each input's run leaves it only for its own time.
const std::filesystem::path& start_folder() {
  static const std::filesystem::path dir = std::filesystem::current_path();
  return dir;
}

void write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

using xur::fuzz::write_input;

// Empties the folder: every input starts from the same companions, and the
// outputs and counter files of the input before never steer this one.
void clear_folder(const std::string& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::filesystem::remove_all(entry.path(), ec);
  }
}

// The companions: a 3 x 3 grid 4 m deep, a spectrum file with its header
// only, and an options file that turns the observation outputs on.
const char* const sim_text = "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n";
const char* const depth_text = "3 3 10.0\n4 4 4\n4 4 4\n4 4 4\n";
const char* const spectrum_text = "3 4\n0.05 0.10 0.15\n";
const char* const options_text = "1 !iprp\n1 !kout\n2 2\n";
// The simulation and options targets: 5 x 4 cells with land along the last
// column and at (3, 2), and one record of a little energy in bin 2.
const char* const coast_depth_text = "5 4 10.0\n4 4 4 4 -1\n4 4 4 4 -1\n4 4 -1 4 -1\n4 4 4 4 -1\n";
const char* const one_record_text = "3 4\n0.05 0.10 0.15\n1 0 0 0.1 0\n0 0 0 0\n0 2.0 0 0\n0 0 0 0\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& dir = scratch();
  const std::filesystem::path& home = start_folder();
  clear_folder(dir);
  std::string sim = sim_text, depth = depth_text, spectrum = spectrum_text, options = options_text;
#if XUR_FUZZ_WAVE_TARGET == 2
  const uint8_t form = size > 0 ? data[0] : 0;
  if (size > 0) ++data, --size;
  if ((form & 1) != 0) {
    options += "1 !ibnd\n";
    spectrum = "3 4 1 0.0\n0.05 0.10 0.15\n";
  }
#endif
#if XUR_FUZZ_WAVE_TARGET == 3 || XUR_FUZZ_WAVE_TARGET == 4
  depth = coast_depth_text;
  spectrum = one_record_text;
#endif
  write_text(dir + "case.sim", sim);
  write_text(dir + "case.dep", depth);
  write_text(dir + "case.spc", spectrum);
  write_text(dir + "case.opt", options);
#if XUR_FUZZ_WAVE_TARGET == 1
  write_input(dir + "case.dep", data, size);
#elif XUR_FUZZ_WAVE_TARGET == 2
  write_input(dir + ((form & 2) != 0 ? "nest.dat" : "case.spc"), data, size);
#elif XUR_FUZZ_WAVE_TARGET == 3
  write_input(dir + "case.sim", data, size);
#elif XUR_FUZZ_WAVE_TARGET == 4
  write_input(dir + "case.opt", data, size);
#else
#error "XUR_FUZZ_WAVE_TARGET must be 1 to 4"
#endif

  std::istringstream in;  // empty: every wait ends at once
  std::ostringstream out;
  auto run = xur::fuzz::quiet_run(dir, in, out);
  run->control.run_mode = mode_wave_alone;
  run->control.wave_flag = true;
  run->files.wave_path = dir;
  run->files.wave_sim_file = "case.sim";
  if (chdir(dir.c_str()) != 0) std::abort();
  try {
    xur::wave_model_run(*run);
  } catch (const xur::fatal_stop&) {
    // The wave model refused the input in its own words.
  }
  run.reset();  // closes the wave model's files
  if (chdir(home.c_str()) != 0) std::abort();
  xur::fuzz::require_hdf5_closed();
  return 0;
}
