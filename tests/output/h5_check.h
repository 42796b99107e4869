#pragma once
// Checks of model data files by Debian's python3 with h5py: a test gives the
// lines of a script that asserts with check(condition, what); the result
// is the script's output, "done" alone when every check held.

#include <string>

#include "support/test_support.h"

namespace xur::test {

inline const char* const h5_check_prelude = R"(
import sys, h5py, numpy as np
f = h5py.File(sys.argv[1], 'r')
def text(v):
    v = np.asarray(v).ravel()[0]
    return v.decode().rstrip('\0') if isinstance(v, bytes) else str(v)
def attr(g, name):
    return text(g.attrs[name])
def check(ok, what):
    if not ok: print('FAIL', what)
)";

inline std::string h5_check(const scratch_dir& dir, const std::string& file, const std::string& body) {
  dir.write("check.py", std::string(h5_check_prelude) + body + "\nprint('done')\n");
  const run_result r = run_program({python3, dir.file("check.py"), file}, dir.path());
  return trimmed_lines(r.output).empty() ? "" : r.output;
}

}  // namespace xur::test
