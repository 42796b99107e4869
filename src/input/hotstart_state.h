#pragma once

#include <string>

namespace xur {

struct hotstart_settings {
  bool cold_start = true;
};

}  // namespace xur
