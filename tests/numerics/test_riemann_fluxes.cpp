#include <gtest/gtest.h>

#include "numerics/riemann_fluxes.h"
#include "run/model_run.h"

using namespace xur;

TEST(RiemannFluxes, ConsistencyDryBedsAndDirection) {
  model_run run;
  const real h = 2.0f, u = 0.5f, v = -0.3f, nx = 0.6f, ny = 0.8f;
  const real q = h * (u * nx + v * ny);
  const riemann_flux physical = {q, q * u, q * v};
  // Equal states on both sides give the physical flux.
  const riemann_flux fl[] = {riemann_hll(run, h, h, h, h, u, u, v, v, nx, ny),
                             riemann_hllc(run, h, h, h, h, u, u, v, v, nx, ny),
                             riemann_roe(h, h, h, h, u, u, v, v, nx, ny)};
  for (const riemann_flux& f : fl)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], physical[k], 1e-5) << k;

  // Both sides dry: no flux.
  const real dry = 0.5f * run.flow_constants.drying_depth;
  for (const riemann_flux& f : {riemann_hll(run, dry, dry, 0, 0, 1, 1, 0, 0, 1, 0),
                                riemann_hllc(run, dry, dry, 0, 0, 1, 1, 0, 0, 1, 0)})
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f[k], 0.0f);

  // Supercritical flow to the right: the left flux, whatever the right.
  const real fast = 10.0f;
  const riemann_flux left = {1.0f * fast, fast * fast, 0.0f};
  for (const riemann_flux& f : {riemann_hll(run, 1, 0.5f, 1, 0.5f, fast, 1, 0, 0, 1, 0),
                                riemann_hllc(run, 1, 0.5f, 1, 0.5f, fast, 1, 0, 0, 1, 0)})
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(f[k], left[k], 1e-4) << k;

  // A dam break at rest: mass flows from the deep side to the shallow one.
  EXPECT_GT(riemann_hll(run, 2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
  EXPECT_GT(riemann_hllc(run, 2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
  EXPECT_GT(riemann_roe(2, 1, 2, 1, 0, 0, 0, 0, 1, 0)[0], 0.0f);
}
