#pragma once
// The bed-layer stack after the outer iterations of a sediment step
// (several size classes, bed composition on). Layer 1 is the mixing layer,
// whose thickness and fractions the step has set; the lower boundary of it
// moved down by D = db(1) - db1(1) - dzb (up when negative), and the
// material crossing it had the fractions pbkstar. The second layer would
// become H = db1(2) - D thick:
//   t_min <= H <= t_max  layer 2 takes H and the balance
//                          pbk(2) = (pbk(2) db1(2) - pbkstar D) / H; the rest stays
//   H > t_max            the two deepest layers merge, layers 3 .. N-2 move
//                          down one; a deposit -D above t_new becomes the new
//                          second layer (fractions pbk1), else layer 2 splits
//                          into two halves, the lower with its old fractions
//   H < t_min            layers 2 and 3 merge, 4 .. N move up one, and the
//                          deepest layer is repeated: the bottom of the stack
//                          is an inexhaustible reservoir
// Each class's inventory sum_j pbk(j) db(j) thus changes by its bed change
// dzbk (plus the repeated bottom layer after a merge). A dry cell gets back
// all of db1, the mixing layer included, and keeps its fractions. The
// second layer, which takes the step's exchange, keeps its class contents
// in double as well (db2k), so that small exchanges add up.

namespace xur {

struct model_run;

void sed_layer_update(model_run& run);

}  // namespace xur
