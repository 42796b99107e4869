/*
 * Turns a wide cell count into an int, testing the limit first so that the cast cannot overflow
 * upwards.
 */
#include "grid/grid_limits.h"

namespace xur {

int checked_cell_count(diag_state& d, const std::string& file, long long count) {
  if (count > max_cell_count) {
    diag_error(d, "Grid is too large", "  File: " + file,
               "  Cells with ghost cells: " + std::to_string(count) + ", at most " + std::to_string(max_cell_count));
  }
  return static_cast<int>(count);
}

}  // namespace xur
