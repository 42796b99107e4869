#pragma once
// Volume fluxes through the faces of the wet cells by momentum
// interpolation (Rhie and Chow 1983, AIAA J. 21:1525): the face velocity is
// interpolated from the pseudo-velocities uhat, vhat (the cell velocities
// with their own pressure-gradient term added back) and the pressure term
// is taken again from the pressure difference across the face, so that a
// checkerboard of pressures drives fluxes. flux(k, i) is in m^3/s, positive
// out of cell i; each face is computed once, from the cell that owns it,
// and stored with the opposite sign on the other side.
//
// A face with a dry side carries nothing; a face to a ghost cell takes the
// cell's own values. Both routines read uhat, vhat and dcoef as the
// pressure-correction assembly left them.

namespace xur {

struct model_run;

// With skewness correction: on joint and polygon cells the interpolated
// values are corrected for the face's offset from the line between the
// centres with the limited gradients of uhat, vhat and dcoef, which it
// computes first (kept in the flow state as scratch).
void face_flux_grad(model_run& run);
// Plain linear interpolation on every face.
void face_flux_linear(model_run& run);

}  // namespace xur
