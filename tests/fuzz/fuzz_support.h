#pragma once
// What the libFuzzer harnesses share: a scratch folder of their own, each
// input written to a file there, and the check that every HDF5 object a
// reader opened is closed again. Each harness is a program of one source
// file that includes this header once.

#include <hdf5.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frame/diag.h"
#include "run/model_run.h"

// The HDF5 library keeps some of its own metadata when it gives up on a
// damaged file; what it keeps is its finding, not ours. Our leaks, and the
// files and objects the readers open, are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libhdf5\n"; }

namespace xur::fuzz {

// A new folder under TMPDIR (else /tmp) whose name starts with `tag`,
// returned with a trailing "/".
inline std::string make_scratch_folder(const std::string& tag) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/" + tag + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern + "/";
}

inline void write_input(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A run whose console reads from `in` (left empty, so that every wait ends
// at once) and writes into `out`, with its diagnostic file in `dir`.
inline std::unique_ptr<model_run> quiet_run(const std::string& dir, std::istringstream& in, std::ostringstream& out) {
  auto run = std::make_unique<model_run>();
  run->diag.console.in = &in;
  run->diag.console.out = &out;
  run->diag.diag_file = dir + "XUR_DIAG.txt";
  diag_create(run->diag);
  return run;
}

// Every file, group and dataset that was opened is closed again, however
// the reader left: anything still open is a finding.
inline void require_hdf5_closed() {
  if (const ssize_t open = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL); open != 0) {
    std::fprintf(stderr, "HDF5 objects left open: %ld\n", static_cast<long>(open));
    std::abort();
  }
}

}  // namespace xur::fuzz
