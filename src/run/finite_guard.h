#pragma once
// The guard against values that are not numbers. A field that turns NaN or
// infinite would run on into every later step and output and end as a run
// that reports success; instead the run stops where the field turns, naming
// the field, the cell as the grid file numbers it, the value and the cards
// or input that feed the field.
//
// A module checks each field it forms once per step (or once where it takes
// it over from a file or another model), outside its solver's iterations:
// one pass of first_non_finite over a float array costs far less than the
// step that formed it, allocates nothing and builds no text; the message is
// made only when the run stops. The output writers check what they write as
// the last line of defence.

#include <string_view>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// The 1-based position of the first of the n values that is not a finite
// number, or 0 when every one is.
int first_non_finite(const real* values, int n);
// The first of values(1..n) (n no more than the array holds) that is not
// finite, or 0.
inline int first_non_finite(const array1<real>& values, int n) {
  return first_non_finite(values.data(), n < values.size() ? n : values.size());
}

// Stops the run: "Value not finite: <field>", the cell (an active cell
// number, told as the grid file numbers it; a ghost cell as such), the
// value, and "Fed by: <fed_by>" when given.
[[noreturn]] void stop_non_finite(model_run& run, std::string_view field, int cell, real value,
                                  std::string_view fed_by);

// Checks the active cells 1..ncells of `values` and stops at the first that
// is not finite.
void guard_cells(model_run& run, const array1<real>& values, std::string_view field, std::string_view fed_by);
// The same for size class k of a (cell, class) array, the class told in the
// field's name.
void guard_class_cells(model_run& run, const array2<real>& values, int k, std::string_view field,
                       std::string_view fed_by);

}  // namespace xur
