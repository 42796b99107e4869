/*
 * Searches fields for NaN or infinite values and ends the run at the first one. The guards pass
 * the 1-based result of first_non_finite on as the cell number, and its 0 means nothing was found.
 */
#include "run/finite_guard.h"

#include <cmath>
#include <string>

#include "frame/diag.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

int first_non_finite(const real* values, int n) {
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(values[k])) return k + 1;
  }
  return 0;
}

void stop_non_finite(model_run& run, std::string_view field, int cell, real value, std::string_view fed_by) {
  const int number = run.geometry.file_number(cell);
  // A file number of 0 or less is reported as a ghost cell, counted from the last active one: cell
  // 103 with ncells 100 is number 3.
  message_lines lines{"Value not finite: " + std::string(field),
                      number > 0 ? "   Cell: " + std::to_string(number) + " (as the grid file numbers it)"
                                 : "   Ghost cell beyond active cell count " + std::to_string(run.geometry.ncells) +
                                       ", number " + std::to_string(cell - run.geometry.ncells),
                      "   Value: " + number_text(value)};
  if (!fed_by.empty()) lines.push_back("   Fed by: " + std::string(fed_by));
  diag_error_lines(run.diag, lines);
}

void guard_cells(model_run& run, const array1<real>& values, std::string_view field, std::string_view fed_by) {
  if (const int i = first_non_finite(values, run.geometry.ncells)) stop_non_finite(run, field, i, values(i), fed_by);
}

void guard_class_cells(model_run& run, const array2<real>& values, int k, std::string_view field,
                       std::string_view fed_by) {
  // A class the array does not hold is passed over without a check.
  if (k < 1 || k > values.size2()) return;
  // A class is one column: its cells lie together.
  const real* column = values.data() + static_cast<std::size_t>(values.size1()) * static_cast<std::size_t>(k - 1);
  // The pointer form of first_non_finite knows no array size, so the count is limited here.
  const int n = run.geometry.ncells < values.size1() ? run.geometry.ncells : values.size1();
  if (const int i = first_non_finite(column, n)) {
    stop_non_finite(run, std::string(field) + ", size class " + std::to_string(k), i, values(i, k), fed_by);
  }
}

}  // namespace xur
