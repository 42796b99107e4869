// One outer iteration of the hydrodynamic step, driven piece by piece on a
// closed 20 x 10 basin of 100 m cells: momentum assembly and correction,
// the U and V solves, the pressure-correction assembly, its solve and the
// update. The cases have answers known without the code: the lake at rest
// (Bermudez and Vazquez 1994), the continuity balance the correction must
// restore, and the momentum-interpolation response to a checkerboard of
// pressures (Rhie and Chow 1983).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "boundary/forcing/bnd_forcing.h"
#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "hydro/eddy_viscosity.h"
#include "hydro/friction.h"
#include "hydro/momentum_equations.h"
#include "hydro/pressure_correction.h"
#include "hydro/transient_terms.h"
#include "hydro/wet_dry.h"
#include "met/met_records.h"
#include "numerics/advection_corrections.h"
#include "numerics/convection_choice.h"
#include "numerics/face_fluxes.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "numerics/solver_driver.h"
#include "run/model_run.h"

using namespace xur;
using xur::test::flow_run_fixture;

namespace {

// Equals 1/9.81. Pressures here are g times the water level, so p * gravinv is a level in metres:
// p = 9.81 gives 1 m.
constexpr real gravinv = 0.101936795f;

// The tests call start, then set_level, then momentum and pressure or their single steps. The
// order matters: set_level needs the grid made by start, and each later step reads arrays the one
// before it filled.
struct OuterIteration : flow_run_fixture {
  // The slope of -0.005 shifts the bed by 0.5 m per 100 m cell, 9.5 m from the first column to the
  // last, so a level near 1 m leaves part of the basin dry.
  const std::vector<std::string> sloping = {"ni=20", "nj=10", "dx=100", "dy=100", "depth=plane:8,-0.005,0"};
  const std::vector<std::string> uniform = {"ni=20", "nj=10", "dx=100", "dy=100", "depth=const:5"};

  model_run& r() { return *run; }
  const grid_geometry& g() { return run->geometry; }
  flow_state& f() { return run->flow; }

  // The text in extra lands just before END_PARAMETERS, so it must consist of whole cards, each
  // with its own newline.
  void start(const std::vector<std::string>& shape, const std::string& extra = "") {
    cards(shape, "HYDRO_TIMESTEP 60\n" + extra + "END_PARAMETERS\n");
    flow_startup(*run);
  }

  // Sets the water level of every wet-able cell by `level(x, y)`, a dry
  // cell at its bed, ghosts as their cells; then the state the step has
  // when the iteration starts: wet flags, depths, previous levels, gradient
  // operator, face pressures, face depths, pressure gradient, friction and
  // eddy viscosity.
  template <class Level>
  void set_level(Level level) {
    const grid_geometry& gg = g();
    flow_state& ff = f();
    for (int i = 1; i <= gg.ncells; ++i) {
      const real eta = level(gg.x(i), gg.y(i));
      // A level below the bed is lifted to the bed, so a dry cell holds p = 9.81 * zb and a
      // computed depth of about zero.
      ff.p(i) = 9.81f * std::max(eta, gg.zb(i));
      for (int k = 1; k <= gg.ncface(i); ++k) {
        const int nb = gg.cell2cell(k, i);
        // Indices above ncells are ghosts. They copy the cell they touch, so a wall face sees no
        // pressure difference.
        if (nb > gg.ncells) ff.p(nb) = ff.p(i);
      }
    }
    // The flags come from the pressures just set, and the gradient operator is rebuilt from those
    // flags; faces_and_gradient below relies on both.
    wetdry_update(*run, 0);
    der_rebuild_wet(*run);
    for (int i = 1; i <= gg.ncellsD; ++i) {
      ff.u(i) = ff.v(i) = 0.0f;
      // The floor keeps the depth of dry cells at min_depth instead of zero or a small negative
      // rounding remainder. Ghosts are included, as the loop runs to ncellsD.
      ff.h(i) = std::max(run->flow_constants.min_depth, ff.p(i) * gravinv - gg.zb(i));
    }
    // Copied only after p, h and u are final. With p1 equal to p the storage term of continuity is
    // zero until a test overwrites p1.
    ff.p1 = ff.p;
    ff.h1 = ff.h;
    ff.u1 = ff.u;
    ff.v1 = ff.v;
    ff.iwet1 = ff.iwet;
    // With no old correction and no old flux, the first momentum assembly starts without
    // convection.
    ff.pp.fill(0.0f);
    ff.flux.fill(0.0f);
    faces_and_gradient();
    fric_update(*run);
    eddy_visc(*run);
  }

  // Interpolates the pressure to the faces, then replaces the cell gradient by the sum of face
  // pressure times face area vector over the cell area. A level rising 0.1 m per 100 m cell gives
  // face pressures 0.981 apart, so dpx = 100 * 0.981 / 10000 = 0.00981, which is g times the slope
  // 0.001.
  void faces_and_gradient() {
    const grid_geometry& gg = g();
    flow_state& ff = f();
    cell_to_face_values(*run, ff.p, 1, ff.pface, &ff.dpx, &ff.dpy);
    for (int i = 1; i <= gg.ncells; ++i) {
      real sx = 0.0f, sy = 0.0f;
      for (int k = 1; k <= gg.ncface(i); ++k) {
        // The face depth uses the bed at the face, zbk, not the cell's bed, and has the same floor
        // as the cell depth.
        ff.hk(k, i) = std::max(run->flow_constants.min_depth, ff.pface(k, i) * gravinv - gg.zbk(k, i));
        sx += gg.dsx(k, i) * ff.pface(k, i);
        sy += gg.dsy(k, i) * ff.pface(k, i);
      }
      ff.dpx(i) = sx / gg.areap(i);
      ff.dpy(i) = sy / gg.areap(i);
    }
  }

  // The transient terms go first because mom_eq_coef takes su_trans and sp_trans into its sources.
  // The correction and boundary terms must be in place before the solves. Both solves share acoef
  // and differ in their sources and diagonal parts.
  void momentum() {
    hydro_transient_terms(*run);
    mom_eq_coef(*run, momentum_convection_fn(run->advection));
    momentum_advection_correction(*run);
    bnd_momentum(*run);
    flow_state& ff = f();
    solve_eq(*run, ff.acoef, ff.su, ff.spu, ff.vx_norm_res, ff.u, 2);
    solve_eq(*run, ff.acoef, ff.sv, ff.spv, ff.vy_norm_res, ff.v, 3);
  }

  // Builds the pressure-correction system in the same acoef and su that momentum used, so it may
  // run only after both velocity solves. pcorr_update then applies pp to the pressure, depths,
  // velocities and fluxes.
  void pressure() {
    flow_state& ff = f();
    pcorr_coef(*run);
    bnd_pcorr(*run);
    solve_eq(*run, ff.acoef, ff.su, ff.sp, ff.pres_norm_res, ff.pp, 1);
    pcorr_update(*run);
  }

  // Turns 1-based column and row into an active cell number through the full grid, which runs
  // along i first: cell(10, 5) is full index 10 + 4 * 20 = 90.
  int cell(int i, int j) { return g().full2active(i + (j - 1) * run->grid.ni); }

  // flux(k,i) = -flux(kb,nb) on every face of every active cell.
  void expect_antisymmetric(const char* where) {
    const grid_geometry& gg = g();
    // The neighbour may be a ghost, so ghosts must carry the mirrored flux too. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    for (int i = 1; i <= gg.ncells; ++i)
      for (int k = 1; k <= gg.ncface(i); ++k)
        ASSERT_EQ(f().flux(k, i), -f().flux(gg.face_back(k, i), gg.cell2cell(k, i)))
            << where << " cell " << i << " face " << k;
  }

  // Storage plus net outflow, with fluxes counted positive out of the cell; zero means water is
  // conserved. A level rise of 0.1 m over 10000 m2 with dt = 60 stores 10000 * 0.981 / (9.81 * 60)
  // = 16.7 m3/s, which needs face fluxes summing to -16.7.
  real continuity_residual(int i) {
    real q = 0.0f;
    for (int k = 1; k <= g().ncface(i); ++k) q += f().flux(k, i);
    return g().areap(i) * (f().p(i) - f().p1(i)) / (9.81f * r().clock.dt) + q;
  }
};

TEST_F(OuterIteration, LakeAtRestStaysAtRestForEveryScheme) {
  // Every scheme gets its own start and set_level, so nothing carries over from the scheme before.
  for (const char* scheme : {"NONE", "UPWIND", "EXPONENTIAL", "HLPA", "GAMMA"}) {
    SCOPED_TRACE(scheme);
    start(sloping, std::string("ADVECTION_SCHEME ") + scheme + "\n");
    set_level([](real, real) { return 1.0f; });
    // The last columns are above the level and dry.
    ASSERT_EQ(f().iwet(cell(20, 5)), 0);
    // Together with the check above this proves that the basin has a shoreline. Without one the
    // test would miss the hard case, a sloping bed meeting the water surface.
    ASSERT_EQ(f().iwet(cell(1, 5)), 1);
    momentum();
    pressure();
    for (int i = 1; i <= g().ncells; ++i) {
      // Compared with exact zero, not a tolerance: any remainder of the pressure gradient over the
      // sloping bed would set the lake in motion.
      ASSERT_EQ(f().u(i), 0.0f) << i;
      ASSERT_EQ(f().v(i), 0.0f) << i;
      // A dry cell's row carries its wet neighbours' pressure over: its
      // correction is not zero, and it is no continuity equation.
      if (f().iwet(i) != 0) {
        ASSERT_EQ(f().pp(i), 0.0f) << i;
      }
      for (int k = 1; k <= g().ncface(i); ++k) ASSERT_EQ(f().flux(k, i), 0.0f) << i << " " << k;
    }
  }
}

TEST_F(OuterIteration, CorrectionRestoresContinuityToTheSolverResidual) {
  // With a relaxation of 1 the whole of pp is added to the pressure. A smaller factor would leave
  // storage and fluxes out of step with the solved system.
  start(sloping, "PRES_RELAX 1\n");
  // The level runs from 0.81 m at x = 50 to 1.19 m at x = 1950. Against the flat previous level of
  // 1 m the first column has lost 0.19 m, a storage term of about -31.7 m3/s for dt = 60.
  set_level([](real x, real) { return 1.0f + 2e-4f * (x - 1000.0f); });
  // The previous level was flat: the level rose or fell in every cell.
  for (int i = 1; i <= g().ncells; ++i)
    if (f().iwet(i) != 0) f().p1(i) = 9.81f;
  momentum();
  flow_state& ff = f();
  pcorr_coef(r());
  bnd_pcorr(r());
  const int nc = g().ncells;
  real largest = 0.0f;
  // Dry cells carry their neighbours' pressure over: no continuity rows.
  for (int i = 1; i <= nc; ++i) {
    if (ff.iwet(i) == 0) continue;
    // The source of the correction equation is the imbalance of the predicted fluxes with its sign
    // turned. The tolerance is relative for large sources and absolute near zero.
    EXPECT_NEAR(ff.su(i), -continuity_residual(i), 1e-4f * (1.0f + std::fabs(ff.su(i)))) << i;
    largest = std::max(largest, std::fabs(ff.su(i)));
  }
  // Guards against an empty test: with sources near zero the final comparison would hold for any
  // update.
  ASSERT_GT(largest, 1.0f);
  // The system is copied before the solve, so that the residual below is measured against the
  // equations as assembled.
  const array1<real> su = ff.su;
  const array1<real> sp = ff.sp;
  const array2<real> a = ff.acoef;
  solve_eq(r(), ff.acoef, ff.su, ff.sp, ff.pres_norm_res, ff.pp, 1);
  // Holds what the solver left over in each row: su + sum(a * pp_nb) - ap * pp. It must be
  // computed before pcorr_update, which cuts pp to a fifth.
  array1<real> lin(nc);
  for (int i = 1; i <= nc; ++i) {
    // Summed in double because the remainder is a small difference of large terms. The diagonal is
    // the sum of the neighbour coefficients minus sp.
    double s = su(i), ap = -sp(i);
    for (int k = 1; k <= g().ncface(i); ++k) {
      s += static_cast<double>(a(k, i)) * ff.pp(g().cell2cell(k, i));
      ap += a(k, i);
    }
    lin(i) = static_cast<real>(s - ap * ff.pp(i));
  }
  pcorr_update(r());
  expect_antisymmetric("after the update");
  for (int i = 1; i <= nc; ++i) {
    if (ff.iwet(i) == 0) continue;
    // The update changes storage by -sp * pp and each flux by a * (pp - pp_nb). Added to the old
    // imbalance -su, this gives exactly -lin, so continuity is met as closely as the linear system
    // was solved.
    EXPECT_NEAR(continuity_residual(i), -lin(i), 1e-5f * largest) << i;
  }
}

TEST_F(OuterIteration, FaceFluxesAndCoefficientsAtWetAndDryFaces) {
  start(sloping);
  set_level([](real x, real) { return 1.0f + 1e-4f * (x - 1000.0f); });
  momentum();
  // Kept to show at the end that the pressure correction leaves the velocity of dry cells alone.
  const array1<real> u_dry = f().u;
  pcorr_coef(r());
  expect_antisymmetric("predicted");
  const grid_geometry& gg = g();
  int dry_faces = 0;
  for (int i = 1; i <= gg.ncells; ++i) {
    for (int k = 1; k <= gg.ncface(i); ++k) {
      const int nb = gg.cell2cell(k, i);
      // The product of the flags is nonzero only when both sides are wet; such faces are skipped
      // here.
      if (f().iwet(i) * f().iwet(nb) != 0) continue;
      ++dry_faces;
      EXPECT_EQ(f().flux(k, i), 0.0f);
      EXPECT_EQ(f().acoef(k, i), 0.0f);
      // The coefficient must vanish from both sides of the face, or the neighbour's row would
      // still couple to this cell.
      EXPECT_EQ(f().acoef(gg.face_back(k, i), nb), 0.0f);
    }
    if (f().iwet(i) == 0) {
      // With these four at zero a dry cell adds nothing to the pseudo-velocities and pressure
      // coefficients interpolated to faces.
      EXPECT_EQ(f().dcoef(i), 0.0f);
      EXPECT_EQ(f().anb_ratio(i), 0.0f);
      EXPECT_EQ(f().uhat(i), 0.0f);
      EXPECT_EQ(f().vhat(i), 0.0f);
    }
  }
  // Makes sure the loop above met such faces at all.
  EXPECT_GT(dry_faces, 0);
  // On a Cartesian grid the two face-flux routines agree.
  const array2<real> by_grad = f().flux;
  // Overwrites flux, hence the copy in by_grad. The steps below go on with these fluxes and the
  // coefficients of pcorr_coef.
  face_flux_linear(r());
  for (int i = 1; i <= gg.ncells; ++i)
    for (int k = 1; k <= gg.ncface(i); ++k) EXPECT_FLOAT_EQ(f().flux(k, i), by_grad(k, i)) << i << " " << k;
  bnd_pcorr(r());
  solve_eq(r(), f().acoef, f().su, f().sp, f().pres_norm_res, f().pp, 1);
  pcorr_update(r());
  expect_antisymmetric("corrected");
  for (int i = 1; i <= gg.ncells; ++i) {
    if (f().iwet(i) == 0) {
      EXPECT_EQ(f().u(i), u_dry(i)) << i;
    }
  }
}

TEST_F(OuterIteration, UniformPseudoVelocityGivesTheFaceDischarge) {
  start(uniform);
  set_level([](real, real) { return 0.0f; });
  flow_state& ff = f();
  // Ghosts are set as well. The nonzero dcoef is deliberate: over a flat level the pressure part
  // must still cancel and leave only the velocity part.
  for (int i = 1; i <= g().ncellsD; ++i) ff.uhat(i) = 1.0f, ff.vhat(i) = 0.0f, ff.dcoef(i) = 0.5f;
  face_flux_linear(r());
  const int c = cell(10, 5);
  for (int k = 1; k <= 4; ++k) {
    const real want = g().ds(k, c) * ff.hk(k, c) * g().fnx(k, c);
    EXPECT_FLOAT_EQ(ff.flux(k, c), want) << k;
  }
  // 100 m of face times 5 m of depth times 1 m/s gives 500 m3/s, out through the east face and in
  // through the west one.
  EXPECT_FLOAT_EQ(ff.flux(face_east, c), 500.0f);
  EXPECT_FLOAT_EQ(ff.flux(face_west, c), -500.0f);
}

TEST_F(OuterIteration, CheckerboardPressureDrivesPredictedFluxes) {
  start(uniform);
  // Neighbours differ by 0.2 m in level, but the two cells on either side of any interior cell are
  // equal. A centred gradient is therefore zero there, and averaged cell velocities alone would
  // not notice the pattern.
  set_level([](real x, real y) {
    const int s = (static_cast<int>(x / 100.0f) + static_cast<int>(y / 100.0f)) % 2;
    return s == 0 ? 0.1f : -0.1f;
  });
  // No change from the previous level means no storage, so the sources checked below come from the
  // fluxes alone.
  f().p1 = f().p;
  momentum();
  pcorr_coef(r());
  const int c = cell(10, 5);
  // The flux has to respond to the pressure difference across the face itself, about 9.81 * 0.2 =
  // 1.96; that response is what damps the checkerboard.
  for (int k = 1; k <= 4; ++k) EXPECT_GT(std::fabs(f().flux(k, c)), 1e-3f) << k;
  real largest = 0.0f;
  for (int i = 1; i <= g().ncells; ++i) largest = std::max(largest, std::fabs(f().su(i)));
  EXPECT_GT(largest, 1e-2f);
}

TEST_F(OuterIteration, UpdateAddsTheCorrectionAndKeepsAFifth) {
  start(sloping, "PRES_RELAX 1\n");
  set_level([](real x, real) { return 1.0f + 2e-4f * (x - 1000.0f); });
  for (int i = 1; i <= g().ncells; ++i)
    if (f().iwet(i) != 0) f().p1(i) = 9.81f;
  momentum();
  pcorr_coef(r());
  bnd_pcorr(r());
  flow_state& ff = f();
  solve_eq(r(), ff.acoef, ff.su, ff.sp, ff.pres_norm_res, ff.pp, 1);
  // Both are needed from before the update, which changes p and pp in place.
  const array1<real> p0 = ff.p, pp0 = ff.pp;
  pcorr_update(r());
  const grid_geometry& gg = g();
  for (int i = 1; i <= gg.ncells; ++i) {
    EXPECT_FLOAT_EQ(ff.p(i), p0(i) + pp0(i)) << i;
    // A correction of 0.05 raises p by 0.05 and stays behind as 0.01.
    EXPECT_FLOAT_EQ(ff.pp(i), 0.2f * pp0(i)) << i;
  }
  // Same expression as in set_level, so the depths must match exactly, ghosts included.
  for (int i = 1; i <= gg.ncellsD; ++i)
    EXPECT_EQ(ff.h(i), std::max(r().flow_constants.min_depth, ff.p(i) * gravinv - gg.zb(i))) << i;
  ASSERT_GT(r().bnd.nclosed, 0);
  for (int m = 1; m <= r().bnd.nclosed; ++m) {
    const int i = r().bnd.closed_cell(m);
    // The ghost behind a closed face follows its cell's new pressure, so the wall has no pressure
    // difference after the update either.
    EXPECT_EQ(ff.p(gg.cell2cell(r().bnd.closed_face(m), i)), ff.p(i));
  }
}

TEST_F(OuterIteration, TransientTermsOfBothOrders) {
  start(uniform);
  set_level([](real, real) { return 0.0f; });
  flow_state& ff = f();
  const int c = cell(4, 4);
  const real area = g().areap(c), dt = r().clock.dt, h = ff.h1(c);
  hydro_transient_terms(r());
  // The previous velocity is zero, so no old momentum enters; only the diagonal parts remain. With
  // h = 5 and dt = 60, sp_trans is -10000 * 5 / 60 = -833.3.
  EXPECT_EQ(ff.su_trans(c), 0.0f);
  EXPECT_EQ(ff.sv_trans(c), 0.0f);
  EXPECT_FLOAT_EQ(ff.sp_trans(c), -area * h / dt);
  EXPECT_FLOAT_EQ(ff.sp_trans_pc(c), -area / (9.81f * dt));
  // Three-level with w = 1 over a steady state.
  r().clock.time_order = 2;
  // The weights satisfy 1.5 - 2 + 0.5 = 0, so a steady state has no time derivative.
  r().flow_constants.time_w0 = 1.5f, r().flow_constants.time_w1 = 2.0f, r().flow_constants.time_w2 = 0.5f;
  // The older level is made equal to the previous one, which makes the state steady at u = 0.3.
  ff.h2 = ff.h1;
  ff.u1.fill(0.3f);
  ff.u2 = ff.u1;
  ff.v2 = ff.v1;
  ff.p2 = ff.p1;
  hydro_transient_terms(r());
  EXPECT_FLOAT_EQ(ff.sp_trans(c), -1.5f * area * h / dt);
  // The old levels give (2 - 0.5) * 10000 * 5 * 0.3 / 60 = 375, which balances the diagonal 1250 *
  // 0.3.
  EXPECT_FLOAT_EQ(ff.su_trans(c), 1.5f * area * h * 0.3f / dt);
  // The diagonal for the pressure correction takes no factor 1.5 and is the same for both orders.
  EXPECT_FLOAT_EQ(ff.sp_trans_pc(c), -area / (9.81f * dt));
  // Flow alone: wave forces never enter.
  r().control.run_mode = mode_flow_alone;
  // Nonzero forces are supplied on purpose: su_trans would change if they were read in this mode.
  r().coupling.waves.wavestrx.resize(g().ncellsD, 1.0f);
  r().coupling.waves.wavestry.resize(g().ncellsD, 1.0f);
  hydro_transient_terms(r());
  EXPECT_FLOAT_EQ(ff.su_trans(c), 1.5f * area * h * 0.3f / dt);
}

TEST_F(OuterIteration, MomentumTerms) {
  start(uniform, "ADVECTION_SCHEME NONE\n");
  set_level([](real, real) { return 0.0f; });
  flow_state& ff = f();
  hydro_transient_terms(r());
  // Even with a flux through every face the NONE scheme must leave no neighbour coefficients, so
  // each row can be checked by hand.
  ff.flux.fill(3.0f);
  mom_eq_coef(r(), momentum_convection_fn(r().advection));
  for (int i = 1; i <= g().ncells; ++i)
    for (int k = 1; k <= g().ncface(i); ++k) ASSERT_EQ(ff.acoef(k, i), 0.0f);
  const int c = cell(5, 5);
  const array1<real> su0 = ff.su;
  ff.fcor.fill(1e-4f);
  ff.v.fill(1.0f);
  ff.us.fill(0.5f);
  // The switch alone is not enough: the first assembly below still expects no contribution from us
  // = 0.5.
  r().flow_constants.wave_mass_flux_on = true;
  r().hydro.friction.cfrict.fill(0.003f);
  r().hydro.friction.uelwc.fill(0.2f);
  r().hydro.friction.fric_slope.fill(1.1f);
  mom_eq_coef(r(), momentum_convection_fn(r().advection));
  const real area = g().areap(c);
  // Coriolis: 1e-4 * 1 m/s * 5 m * 10000 m2 = 5.
  EXPECT_FLOAT_EQ(ff.su(c) - su0(c), 1e-4f * ff.h(c) * area);
  // 1.1 * 0.003 * 0.2 * 10000 = 6.6. It goes into the diagonal, so friction is implicit in the
  // velocity.
  const real fric = 1.1f * 0.003f * 0.2f * area;
  EXPECT_FLOAT_EQ(r().hydro.friction.fric_work(c), fric);
  EXPECT_FLOAT_EQ(ff.sp(c), ff.sp_trans(c) - fric);
  // In a coupled run the wave mass flux joins the bed friction.
  r().control.run_mode = mode_coupled;
  mom_eq_coef(r(), momentum_convection_fn(r().advection));
  // Friction acts on u - us, and its us part is explicit: 0.5 * 6.6 = 3.3 on top of the Coriolis
  // 5.
  EXPECT_FLOAT_EQ(ff.su(c) - su0(c), 1e-4f * ff.h(c) * area + 0.5f * fric);
}

// Wind in either frame and the atmospheric pressure gradient: the Eulerian
// stress is a per-step source, the Lagrangian drag is implicit in the
// velocity, the curve wins over a field, and the pressure gradient acts over
// the water column.
TEST_F(OuterIteration, WindAndPressureTerms) {
  start(uniform, "ADVECTION_SCHEME NONE\n");
  set_level([](real, real) { return 0.0f; });
  flow_state& ff = f();
  const int c = cell(5, 5), n = g().ncellsD;
  const real area = g().areap(c), h = ff.h(c);
  met_fields& mf = r().met.fields;
  for (array1<real>* a : {&mf.windx, &mf.windy, &mf.tauwindx, &mf.tauwindy, &mf.wind_drag_term, &mf.pressatm_gradx,
                          &mf.pressatm_grady})
    a->resize(n, 0.0f);
  // Field and curve values all differ, so the result shows which of the two was used.
  mf.windx.fill(7.0f);
  mf.windy.fill(-2.0f);
  mf.tauwindx.fill(3e-4f);
  mf.tauwindy.fill(-1e-4f);
  mf.wind_drag_term.fill(50.0f);
  mf.pressatm_gradx.fill(0.01f);
  mf.pressatm_grady.fill(-0.02f);
  ff.us.fill(0.5f);
  ff.vs.fill(0.25f);
  met_params& met = r().met.settings;
  met.curve_windx = 4.0f;
  met.curve_windy = 1.0f;
  met.curve_taux = 2e-4f;
  met.curve_tauy = 5e-5f;

  struct wind_case {
    const char* what;
    met_frame frame;
    bool curve, field;
    real trans_x, trans_y;     // added to su_trans, sv_trans
    real drag, wind_x, wind_y;  // the Lagrangian drag and the wind it pulls toward
  };
  const wind_case cases[] = {
      {"no wind", frame_eulerian, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {"Eulerian curve", frame_eulerian, true, false, 2e-4f, 5e-5f, 0.0f, 0.0f, 0.0f},
      {"Eulerian field", frame_eulerian, false, true, 3e-4f, -1e-4f, 0.0f, 0.0f, 0.0f},
      {"Eulerian curve over field", frame_eulerian, true, true, 2e-4f, 5e-5f, 0.0f, 0.0f, 0.0f},
      {"Lagrangian curve", frame_lagrangian, true, false, 0.0f, 0.0f, 50.0f, 4.0f, 1.0f},
      {"Lagrangian field", frame_lagrangian, false, true, 0.0f, 0.0f, 50.0f, 7.0f, -2.0f},
      {"Lagrangian curve over field", frame_lagrangian, true, true, 0.0f, 0.0f, 50.0f, 4.0f, 1.0f},
  };
  // The baseline without wind. Later checks take differences from it, which removes the transient
  // and friction parts.
  met.ref_frame = frame_eulerian;
  met.wind_curve_on = met.wind_field_on = false;
  hydro_transient_terms(r());
  mom_eq_coef(r(), momentum_convection_fn(r().advection));
  const real su_t0 = ff.su_trans(c), sv_t0 = ff.sv_trans(c), su0 = ff.su(c), sv0 = ff.sv(c), sp0 = ff.sp(c);
  for (const wind_case& w : cases) {
    SCOPED_TRACE(w.what);
    met.ref_frame = w.frame;
    met.wind_curve_on = w.curve;
    met.wind_field_on = w.field;
    // Both steps are repeated for each case, because the Eulerian stress enters through su_trans
    // and the Lagrangian drag through mom_eq_coef.
    hydro_transient_terms(r());
    EXPECT_FLOAT_EQ(ff.su_trans(c) - su_t0, w.trans_x * area);
    EXPECT_FLOAT_EQ(ff.sv_trans(c) - sv_t0, w.trans_y * area);
    mom_eq_coef(r(), momentum_convection_fn(r().advection));
    EXPECT_FLOAT_EQ(ff.sp(c), sp0 - w.drag);
    // The drag pulls u - us toward the wind, so us joins the wind in the source. For the
    // Lagrangian curve that is (4 + 0.5) * 50 = 225 in x and (1 + 0.25) * 50 = 62.5 in y.
    EXPECT_NEAR(ff.su(c) - su0, w.trans_x * area + (w.wind_x + 0.5f) * w.drag, 1e-3);
    EXPECT_NEAR(ff.sv(c) - sv0, w.trans_y * area + (w.wind_y + 0.25f) * w.drag, 1e-3);
  }

  // The pressure gradient pushes toward low pressure: -grad(p) / rho times depth and area.
  met.wind_curve_on = met.wind_field_on = false;
  r().met.pressure.pres_field_on = true;
  hydro_transient_terms(r());
  mom_eq_coef(r(), momentum_convection_fn(r().advection));
  // With h = 5 and an area of 10000 the expected sources are -500 / rho in x and +1000 / rho in y.
  // The wind is off again, so su0 and sv0 still serve as the baseline.
  const real rho = r().flow_constants.water_density;
  EXPECT_FLOAT_EQ(ff.su(c) - su0, -0.01f / rho * h * area);
  EXPECT_FLOAT_EQ(ff.sv(c) - sv0, 0.02f / rho * h * area);
}

}  // namespace
