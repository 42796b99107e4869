#pragma once
// The size-class and bed-layer tables (transport/sed_tables.h) grow with
// the counts that the cards and blocks give.

namespace xur {

struct model_run;

// Resizes the class table to nsed records: the first records keep their
// values, new records get the defaults; nsed of 0 or less empties it.
void sed_class_grow(model_run& run);
// Sets nlayers to 1 when it is 0, then resizes the layer table the same way.
void sed_layer_grow(model_run& run);

}  // namespace xur
