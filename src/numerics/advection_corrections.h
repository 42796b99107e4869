#pragma once
// Deferred corrections of the transport equations. The equations keep the
// implicit coefficients of an upwind-type scheme; the better face value of
// a bounded higher-order scheme, and on grids whose cell centres do not lie
// on the face normals (telescoping joint cells, mesh cells) the offset
// terms of the reconstruction, enter as an explicit source: per face the
// difference c between the better outflow and the implicit one is found
// from the current field and su (sv) of the cell loses the sum of its
// faces' c. Each face is handled once, from the cell that owns it; its two
// cells get c and -c. Faces to ghost cells and faces with a dry side get
// nothing.
//
// HLPA (Zhu 1991, Commun. Appl. Numer. Methods 7:225): the face value
// phiC + (phiD - phiC) phi~, that is phi~f = phi~ (2 - phi~). NVD: phiC +
// beta (phi_lin - phiC) with beta = nvd(phi~) (numerics/nvd_weights.h).
// Either acts only for 0 < phi~ < 1 strictly. The first forms, for grids of
// plain four-face cells, take the far-upwind value from the cell behind the
// upwind cell; the second forms derive it from the upwind cell's gradient
// along the normal, phi_U = phi_D - 2 s, and add the offset terms on joint
// and mesh cells. The skewness-only forms add the offset terms alone.
//
// The work arrays are the flow state's face_corr_u and face_corr_v.

#include "frame/array.h"
#include "frame/real.h"
#include "numerics/nvd_weights.h"

namespace xur {

struct model_run;

// Scalar forms (sediment, salinity): one field, source su.
void hlpa_corr_scalar(model_run& run, const array1<real>& phi, array1<real>& su);
void nvd_corr_scalar(model_run& run, nvd_fn nvd, const array1<real>& phi, array1<real>& su);
void hlpa_corr_scalar2(model_run& run, const array1<real>& phi, const array1<real>& phix,
                       const array1<real>& phiy, array1<real>& su);
void nvd_corr_scalar2(model_run& run, nvd_fn nvd, const array1<real>& phi, const array1<real>& phix,
                      const array1<real>& phiy, array1<real>& su);
void adv_corr_scalar(model_run& run, const array1<real>& phix, const array1<real>& phiy, array1<real>& su);

// Momentum forms: u into su, v into sv, with the shared acoef and flux.
void hlpa_corr_mom(model_run& run, const array1<real>& u, const array1<real>& v, array1<real>& su,
                   array1<real>& sv);
void nvd_corr_mom(model_run& run, nvd_fn nvd, const array1<real>& u, const array1<real>& v, array1<real>& su,
                  array1<real>& sv);
void hlpa_corr_mom2(model_run& run, const array1<real>& u, const array1<real>& v, const array1<real>& dux,
                    const array1<real>& duy, const array1<real>& dvx, const array1<real>& dvy, array1<real>& su,
                    array1<real>& sv);
void nvd_corr_mom2(model_run& run, nvd_fn nvd, const array1<real>& u, const array1<real>& v,
                   const array1<real>& dux, const array1<real>& duy, const array1<real>& dvx,
                   const array1<real>& dvy, array1<real>& su, array1<real>& sv);
void adv_corr_mom(model_run& run, const array1<real>& dux, const array1<real>& duy, const array1<real>& dvx,
                  const array1<real>& dvy, array1<real>& su, array1<real>& sv);

// The momentum correction that the run's advection scheme and grid call
// for, on the flow state's u, v, their gradients, su and sv.
void momentum_advection_correction(model_run& run);

}  // namespace xur
