#pragma once
// Limits that every grid reader keeps. Cells, ghost cells included, are
// numbered by an int; a file that declares more cells than that can count
// is refused before anything is sized from it, and a grid that does not
// fit in memory is reported by its file instead of ending the process.

#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "frame/diag.h"

namespace xur {

constexpr long long max_cell_count = std::numeric_limits<int>::max();

// The count as an int; a count beyond max_cell_count stops the run with
// "Grid is too large", naming the file and the count.
int checked_cell_count(diag_state& d, const std::string& file, long long count);

// Runs `read` and turns running out of memory into a stop that names the
// grid file.
template <class F>
void read_grid_file_guarded(diag_state& d, const std::string& file, F&& read) {
  try {
    read();
  } catch (const std::bad_alloc&) {
    diag_error(d, "Out of memory reading grid file: ", file);
  } catch (const std::length_error&) {
    diag_error(d, "Out of memory reading grid file: ", file);
  }
}

}  // namespace xur
