// The structures' terms in the momentum and pressure-correction equations,
// on hand-filled arrays of the 5 x 3 fixture (20 m faces). The gate cell 8
// faces 7 (west, from side), 9 (east, to side), 13 (north) and 3 (south).

#include <gtest/gtest.h>

#include "structures/structures.h"
#include "terms_fixture.h"

using namespace xur;
using xur::test::terms_fixture;

namespace {

struct StructureTerms : terms_fixture {
  // The coefficients of the four neighbours of 8 that point back to it.
  void couple_neighbours() {
    back_coef(7, face_east) = 3.0f;
    back_coef(9, face_west) = 4.0f;
    back_coef(13, face_south) = 5.0f;
    back_coef(3, face_north) = 6.0f;
  }
};

}  // namespace

// Q = 1 m^2/s through 20 m faces into a depth of 2 m: momentum flux
// ds q^2 / h = 10 into cell 9's U equation only; every neighbour gets ds |q|
// = 20 on its normal diagonal and its coupling coefficient moved into the
// tangential diagonal.
TEST_F(StructureTerms, OpenMethodOneGateGivesJetAndDecouplesItsNeighbours) {
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = 1.0f;
  couple_neighbours();
  struct_momentum(*run);

  EXPECT_FLOAT_EQ(f.su(9), 10.0f);
  EXPECT_FLOAT_EQ(f.su(7), 0.0f);
  EXPECT_FLOAT_EQ(f.sv(13), 0.0f);
  EXPECT_FLOAT_EQ(f.sv(3), 0.0f);
  struct expect { int cell; real normal, tangential; bool x_face; };
  for (const expect& e : {expect{7, -20.0f, -3.0f, true}, expect{9, -20.0f, -4.0f, true},
                          expect{13, -20.0f, -5.0f, false}, expect{3, -20.0f, -6.0f, false}}) {
    SCOPED_TRACE(e.cell);
    EXPECT_FLOAT_EQ(e.x_face ? f.spu(e.cell) : f.spv(e.cell), e.normal);
    EXPECT_FLOAT_EQ(e.x_face ? f.spv(e.cell) : f.spu(e.cell), e.tangential);
  }
  for (auto [c, d] : {std::pair{7, face_east}, {9, face_west}, {13, face_south}, {3, face_north}}) {
    EXPECT_EQ(back_coef(c, d), 0.0f);
  }

  // Flow against the orientation: the jet enters the from side (west, -x).
  SetUp();
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = -1.0f;
  struct_momentum(*run);
  EXPECT_FLOAT_EQ(f.su(7), -10.0f);
  EXPECT_FLOAT_EQ(f.su(9), 0.0f);
}

TEST_F(StructureTerms, ShutGateLeavesItsNeighboursAlone) {
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = 1.0f;
  s.gates.gate_open(1) = 0;
  couple_neighbours();
  struct_momentum(*run);
  struct_pcorr(*run);
  for (int c = 1; c <= g.ncells; ++c) {
    EXPECT_EQ(f.su(c), 0.0f);
    EXPECT_EQ(f.spu(c), 0.0f);
    EXPECT_EQ(f.spv(c), 0.0f);
    EXPECT_EQ(f.sp(c), 0.0f);
  }
  EXPECT_EQ(back_coef(9, face_west), 4.0f);
}

// The from side loses q ds = 20 m^3/s and the to side gains it. The sides
// are coupled through the gate cell, a junction without storage or source:
// each side face carries 2 x cond x ds / 9.81 = 2 x 4 x 20 / 9.81 = 16.3099
// (cond the secant q / head), the two in series cond ds / 9.81 between the
// sides; no diagonal terms of their own. A gate that passes nothing (a dry
// side: cond 0) adds nothing.
TEST_F(StructureTerms, GateDischargeMovesVolumeBetweenItsSides) {
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = 1.0f;
  s.gates.gate_dq_down(1) = -2.0f;
  s.gates.gate_dq_up(1) = 2.0f;
  s.gates.gate_cond(1) = 4.0f;
  f.sp(8) = -1.5f;
  f.su(8) = 3.0f;
  struct_pcorr(*run);
  EXPECT_FLOAT_EQ(f.su(7), -20.0f);
  EXPECT_FLOAT_EQ(f.su(9), 20.0f);
  for (auto [c, d] : {std::pair{7, face_east}, {9, face_west}, {8, face_west}, {8, face_east}})
    EXPECT_NEAR(f.acoef(face(c, d), c), 16.3099f, 1e-4f) << c << " " << d;
  EXPECT_EQ(f.acoef(face(8, face_north), 8), 0.0f);
  EXPECT_EQ(back_coef(13, face_south), 0.0f);
  for (int c : {7, 8, 9, 13}) EXPECT_EQ(f.sp(c), 0.0f) << c;
  EXPECT_EQ(f.su(8), 0.0f);
  EXPECT_EQ(f.su(3), 0.0f);

  SetUp();
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  f.sp(8) = -1.5f;
  struct_pcorr(*run);
  EXPECT_EQ(f.sp(8), -1.5f);
  EXPECT_EQ(back_coef(7, face_east), 0.0f);
  EXPECT_EQ(f.su(7), 0.0f);
}

// Manning-type friction g n^2 |u| A / h^(1/3) = 9.81 x 0.05^2 x 1 x 100 / 1 =
// 2.4525 on the weir cell and its two side neighbours, none on the others.
TEST_F(StructureTerms, MethodTwoCellsTakeExtraFriction) {
  one_weir({8}, face_east, 2, 0.05f, 0.05f);
  for (int c : {3, 7, 8, 9, 13}) {
    g.areap(c) = 100.0f;
    f.h(c) = 1.0f;
    f.uv(c) = 1.0f;
  }
  struct_momentum(*run);
  for (int c : {7, 8, 9}) {
    EXPECT_NEAR(f.spu(c), -2.4525f, 1e-5f) << c;
    EXPECT_NEAR(f.spv(c), -2.4525f, 1e-5f) << c;
  }
  EXPECT_EQ(f.spu(13), 0.0f);
  EXPECT_EQ(f.spv(3), 0.0f);
  struct_pcorr(*run);  // no method-1 terms
  EXPECT_EQ(f.su(7), 0.0f);
}

// Q 2 m^3/s at barrel velocity 1 m/s thrown east (angle 0) into end 2.
TEST_F(StructureTerms, CulvertThrowsItsJetAlongTheOutletAngle) {
  one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
  culvert_data& c = s.culverts;
  c.culvert_q(1) = 2.0f;
  c.culvert_vel(1) = 1.0f;
  struct_momentum(*run);
  EXPECT_FLOAT_EQ(f.su(9), 2.0f);
  EXPECT_NEAR(f.sv(9), 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(f.spu(9), -2.0f);
  EXPECT_FLOAT_EQ(f.spv(9), -2.0f);
  EXPECT_EQ(f.spu(7), 0.0f);

  SetUp();
  one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
  s.culverts.culvert_q(1) = 2.0f;
  s.culverts.culvert_vel(1) = 1.0f;
  s.culverts.culvert_angle2(1) = -0.1f;  // outside 0 to 2 pi: switched off
  struct_momentum(*run);
  EXPECT_EQ(f.su(9), 0.0f);
  EXPECT_EQ(f.spu(9), 0.0f);

  // Continuity: end 1 loses Q, end 2 gains it, each linearised in its level
  // and coupled through the other end's held correction.
  SetUp();
  one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
  s.culverts.culvert_q(1) = 2.0f;
  s.culverts.culvert_dq1(1) = 9.81f;
  s.culverts.culvert_dq2(1) = -2.0f * 9.81f;
  f.pp(7) = 0.5f;
  f.pp(9) = 0.25f;
  struct_pcorr(*run);
  EXPECT_FLOAT_EQ(f.su(7), -2.0f + 2.0f * 0.25f);
  EXPECT_FLOAT_EQ(f.sp(7), -1.0f);
  EXPECT_FLOAT_EQ(f.su(9), 2.0f + 1.0f * 0.5f);
  EXPECT_FLOAT_EQ(f.sp(9), -2.0f);
}

// A rubble cell keeps only inertia and the pressure gradient as sources:
// u1 h1 A / dt - dpx h A = 0.5 x 2 x 400 / 30 - 0.01 x 2 x 400; its
// resistance is (a + b |u|) g h A, half of it (with their own |u|, h, A) on
// each neighbour outside the mound.
TEST_F(StructureTerms, RubbleCellKeepsInertiaPressureAndResistance) {
  mounds({8, 9}, 0.4f, 0.01f, 1.3f);
  for (int c = 1; c <= g.ncellsD; ++c) f.uv(c) = 0.2f;
  f.su(8) = 99.0f;  // wind, waves and advection corrections: dropped
  f.sv(8) = -99.0f;
  f.u1(8) = 0.5f;
  f.h1(8) = 2.0f;
  f.dpx(8) = 0.01f;
  f.dpy(8) = -0.02f;
  struct_momentum(*run);
  EXPECT_NEAR(f.su(8), 0.5f * 2.0f * 400.0f / 30.0f - 0.01f * 2.0f * 400.0f, 1e-4f);
  EXPECT_NEAR(f.sv(8), 0.02f * 2.0f * 400.0f, 1e-4f);
  const real full = 0.27f * 9.81f * 2.0f * 400.0f;
  // 8 and 9 are mounds of their own: each takes half of the other's term.
  EXPECT_NEAR(f.spu(8), -1.5f * full, 1e-2f);
  EXPECT_NEAR(f.spu(7), -0.5f * full, 1e-2f);
  EXPECT_NEAR(f.spv(10), -0.5f * full, 1e-2f);
  EXPECT_EQ(f.spu(2), 0.0f);
  // The shared diagonal, read by the momentum interpolation, takes the same.
  EXPECT_FLOAT_EQ(f.sp(8), f.spu(8));
  EXPECT_FLOAT_EQ(f.sp(7), f.spu(7));

  // Continuity: the storage of the solid fraction 1 - n goes back,
  // e = A / (dt g) (1 - n), none in a dry mound cell.
  f.p(8) = 9.81f * 0.3f;
  f.p1(8) = 9.81f * 0.2f;
  f.iwet(9) = 0;
  f.sp.fill(0.0f);  // the momentum diagonal the mound left there
  struct_pcorr(*run);
  const real e = 400.0f / (30.0f * 9.81f) * 0.6f;
  EXPECT_NEAR(f.sp(8), e, 1e-5f);
  EXPECT_NEAR(f.su(8) - 0.5f * 2.0f * 400.0f / 30.0f + 0.01f * 2.0f * 400.0f, e * 9.81f * 0.1f, 1e-3f);
  EXPECT_EQ(f.sp(9), 0.0f);
}
