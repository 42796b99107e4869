#pragma once
// Face coefficients of the convection-diffusion equations: each scheme
// turns a face's diffusion conductance D and outward volume flux F into the
// coefficient of the neighbour in the cell equation,
//
//   acoef = D A(c) + max(-F, 0),   c = |F| / max(D, |F|),
//
// c being the cell Peclet number |F|/D capped at 1. The factor A by scheme:
//
//   none         acoef = 0 (the face couples nothing)
//   upwind       A = 1
//   hybrid       A = max(0, 1 - |F| / (2 D))
//   power law    A = 1 - c^5
//   exponential  A = c / (e^c - 1)
//
// The forms are the classical ones of Patankar, Numerical Heat Transfer and
// Fluid Flow (1980), Table 5.2, written with the Peclet number capped at 1:
// the power law and the exponential follow the book below |P| = 1 and give
// a diffusion share that stops falling beyond it. In the code d is D, f is
// F and the result is acoef.

#include <array>
#include <cstddef>

#include "frame/real.h"

namespace xur {

real scheme_none(real d, real f);
real scheme_upwind(real d, real f);
real scheme_hybrid(real d, real f);
real scheme_power_law(real d, real f);
real scheme_exponential(real d, real f);

using convection_fn = real (*)(real d, real f);

// The coefficients of many faces at once. Called through a pointer per face,
// a scheme is an opaque call in the middle of the assembly loop; here the
// faces' D and F are gathered into a batch and one plain loop per scheme
// works out all of them, which the compiler turns into vector code. The
// loop always runs over the whole batch (a constant count, so no remainder
// loop is needed): entries past `count` hold left-over values whose
// results nobody reads.
struct convection_batch {
  static constexpr int size = 256;
  std::array<real, size> d{}, f{}, a{};
  int count = 0;
};
using convection_batch_fn = void (*)(convection_batch& b);

// The batch form of a scheme: a = scheme(d, f) entry by entry, the same
// numbers as the scheme's own function gives. None for the schemes whose
// arithmetic costs less than gathering the faces into a batch (no
// coupling, upwind) and for a function it does not know: those are called
// face by face.
convection_batch_fn convection_batch_of(convection_fn fn);

// acoef of every face of cells 1..ncells by the scheme fn, in batches:
// faces(i) is the count of faces of cell i, load(k, i, d, f) gives the
// diffusion conductance and the flux of face k of cell i, store(k, i, a)
// takes its coefficient. Cells are visited in order and each cell's faces
// in order, as a plain double loop would.
template <class Faces, class Load, class Store>
void convection_coefficients(int ncells, convection_fn fn, Faces faces, Load load, Store store) {
  const convection_batch_fn kernel = convection_batch_of(fn);
  if (kernel == nullptr) {
    for (int i = 1; i <= ncells; ++i) {
      const int nf = faces(i);
      for (int k = 1; k <= nf; ++k) {
        real d = 0.0f, f = 0.0f;
        load(k, i, d, f);
        store(k, i, fn(d, f));
      }
    }
    return;
  }
  convection_batch b;
  int first = 1;  // the first cell whose faces are in the batch
  const auto flush = [&](int end) {
    b.count = 0;
    kernel(b);
    int m = 0;
    for (int c = first; c < end; ++c) {
      const int nf = faces(c);
      for (int k = 1; k <= nf; ++k) store(k, c, b.a[static_cast<std::size_t>(m++)]);
    }
    first = end;
  };
  for (int i = 1; i <= ncells; ++i) {
    const int nf = faces(i);
    if (nf > convection_batch::size) {
      // A cell with more faces than a batch holds: on its own.
      if (b.count > 0) flush(i);
      for (int k = 1; k <= nf; ++k) {
        real d = 0.0f, f = 0.0f;
        load(k, i, d, f);
        store(k, i, fn(d, f));
      }
      first = i + 1;
      continue;
    }
    if (b.count + nf > convection_batch::size) flush(i);
    for (int k = 1; k <= nf; ++k) {
      const auto m = static_cast<std::size_t>(b.count++);
      load(k, i, b.d[m], b.f[m]);
    }
  }
  if (b.count > 0) flush(ncells + 1);
}

}  // namespace xur
