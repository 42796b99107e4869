#pragma once

#include <string>

#include "frame/real.h"

namespace xur {

struct hotstart_settings {
  bool cold_start = true;
  bool hs_output = false;        // hot start output on
  std::string hs_file;           // hot start output file
  real last_output_time = -1.0f; // h; output is written only at later times
  bool flux_read = false;        // the hot start supplied the face fluxes
};

}  // namespace xur
