#pragma once
// Bed change of an outer iteration of the sediment step, from the
// exchange between the water column and the bed (Exner equation). dzb is
// the change relative to the bed at the start of the step, zb1; the step
// moves the bed after its iterations. M = MORPH_ACCEL_FACTOR dt,
// B = rho_s (1 - n), a_k = alphat ws_k. Single precision.
//
// One size class (sed_bedchange_class), on every cell, wet or dry:
//   dzb = M / B (a_1 (Ctk - Ctkstar) + Sb)
//
// Several classes (sed_bedcomp_update): the bed change of every class is
// solved together with the new mixing-layer composition pbk(.,.,1), an
// active-layer balance (Hirano 1971). With L, L1 the mixing-layer
// thickness now and at the start of the step, dL = L - L1, and the descent
// of its lower boundary D = dL - dzb (dzb of the previous iteration), the
// material crossing that boundary has the fractions pbkstar = pbk1 when
// D <= 0 and those of the second layer when D > 0. Per class
//   B dzbk_k = M (a_k (Ctk_k - C_k p_k) + Sb_k)                 (Exner)
//   p_k L = pbk1_k L1 + dzbk_k + pbkstar_k (dL - dzb)          (mixing layer)
// where C_k is the class's potential capacity CtstarP (the capacity of a
// bed of that class alone). Eliminating p_k:
//   S_k = a_k M C_k + B L
//   R_k = M (Sb_k L + a_k (Ctk_k L - C_k (pbkstar_k dL + pbk1_k L1)))
//   Q_k = pbkstar_k M a_k C_k
//   dzb = sum R_k / S_k / (1 - sum Q_k / S_k),  dzbk_k = (Q_k dzb + R_k) / S_k
// The new fractions take the balance with D of the previous iteration,
// averaged half and half with the old ones, floored at 1e-20 and
// normalised; errpbk is raised to their largest change. Dry cells get no
// bed change and keep their fractions.
//
// C_k is CtstarP rather than Ctkstar / pbk(.,k,1): the same number wherever
// the class is present (the class solve sets Ctkstar = pbk CtstarP), and
// still defined for a class absent from the mixing layer, where the
// quotient is 0/0.

namespace xur {

struct model_run;

void sed_bedchange_class(model_run& run);
void sed_bedcomp_update(model_run& run);

}  // namespace xur
