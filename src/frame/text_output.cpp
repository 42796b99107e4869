#include "frame/text_output.h"

#include <cerrno>
#include <cstring>

#include "frame/diag.h"

namespace xur {

std::string write_failure_reason() {
  const int e = errno;
  // A stream can fail without a call of the system (a write to a stream
  // that was never opened): there is no reason to give then.
  if (e == 0) return "The system gave no reason";
  return std::strerror(e);
}

std::ofstream open_text_or_stop(diag_state& d, const std::string& name, std::ios::openmode mode) {
  errno = 0;
  std::ofstream out(name, mode);
  if (!out) diag_error(d, "Could not open file: " + name, "  " + write_failure_reason());
  return out;
}

void check_text_or_stop(diag_state& d, const std::ostream& out, const std::string& name) {
  if (!out) diag_error(d, "Could not write file: " + name, "  " + write_failure_reason());
}

void close_text_or_stop(diag_state& d, std::ofstream& out, const std::string& name) {
  // A stream that failed earlier has its reason from then; the close must
  // not stand in for it.
  if (out) out.close();
  check_text_or_stop(d, out, name);
}

}  // namespace xur
