#include "sediment/sed_table_grow.h"

#include "run/model_run.h"

namespace xur {

void sed_class_grow(model_run& run) {
  const int n = run.sediment.settings.nsed;
  // std::vector keeps the leading records and appends default ones.
  run.sediment.class_table.vec().resize(static_cast<std::size_t>(n > 0 ? n : 0));
}

void sed_layer_grow(model_run& run) {
  int& n = run.sediment.settings.nlayers;
  if (n == 0) n = 1;
  run.sediment.layer_table.vec().resize(static_cast<std::size_t>(n > 0 ? n : 0));
}

}  // namespace xur
