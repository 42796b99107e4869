// The structures' effects on the other modules, on hand-filled arrays: the
// ponding seeds, the doubled velocities beside method-1 structures, the
// eddy viscosity at rubble faces, the bed change at structure cells, the
// sediment and salt carried through gates and culverts, and the hard
// bottom beneath a gate.

#include <gtest/gtest.h>

#include "structures/structures.h"
#include "support/grid_builder.h"
#include "terms_fixture.h"

using namespace xur;
using xur::test::terms_fixture;

namespace {

struct StructureEffects : terms_fixture {
  // Sediment arrays of nsed classes, every concentration and factor 0.
  void sediment(int nsed) {
    run->sediment.settings.nsed = nsed;
    sed_bed_state& b = run->sediment.bed;
    b.dzb.resize(g.ncellsD, 0.1f);
    b.dzbk.resize(g.ncellsD, nsed, 0.05f);
    b.hbot.resize(g.ncellsD, -999.0f);
    run->sediment.conc.Ctk.resize(g.ncellsD, nsed, 0.0f);
    run->sediment.conc.btk.resize(g.ncellsD, nsed, 0.0f);
  }
};

}  // namespace

TEST_F(StructureEffects, PondingSeedsCopyStructureCellsAndNeighbours) {
  one_weir({8}, face_east, 1, 0.5f, 0.5f);
  one_culvert(1, 15, culvert_box, 1.0f, 2.0f, 1.0f);
  array1<int> src(g.ncellsD, 7), dst(g.ncellsD, 0);
  struct_copy_cells(*run, src, dst);
  for (int c = 1; c <= g.ncells; ++c) {
    const bool seeded = c == 8 || c == 7 || c == 9 || c == 3 || c == 13 || c == 1 || c == 15;
    EXPECT_EQ(dst(c), seeded ? 7 : 0) << c;
  }
}

TEST_F(StructureEffects, RubbleFacesCarryNoEddyViscosity) {
  mounds({8}, 0.4f, 0.01f, 1.3f);
  f.visk.fill(1.0f);
  rubble_zero_faces(*run);
  for (int k = 1; k <= g.ncface(8); ++k) {
    EXPECT_EQ(f.visk(k, 8), 0.0f);
    EXPECT_EQ(f.visk(g.face_back(k, 8), g.cell2cell(k, 8)), 0.0f);
  }
  EXPECT_EQ(f.visk(face(7, face_west), 7), 1.0f);
  EXPECT_EQ(f.visk(face(2, face_north), 2), 1.0f);
}

// An open method-1 gate doubles the normal velocity of its side cells once
// per call; a shut one, and the cells across its other faces, none.
TEST_F(StructureEffects, OpenGateDoublesItsSideVelocitiesOncePerCall) {
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  f.u.fill(1.0f);
  f.v.fill(1.0f);
  struct_vel_double(*run);
  EXPECT_EQ(f.u(7), 2.0f);
  EXPECT_EQ(f.u(9), 2.0f);
  EXPECT_EQ(f.v(7), 1.0f);
  EXPECT_EQ(f.u(13), 1.0f);
  EXPECT_EQ(f.v(13), 1.0f);
  struct_vel_double(*run);  // the next step's call, on what the solve left
  EXPECT_EQ(f.u(9), 4.0f);

  s.gates.gate_open(1) = 0;
  struct_vel_double(*run);
  EXPECT_EQ(f.u(9), 4.0f);
}

// A coarse 2 m cell west of two fine 1 m gate cells (2:1 telescoping): its
// u doubles once, not once per gate cell.
TEST_F(StructureEffects, CoarseCellBesideTwoGateCellsDoublesOnce) {
  build_rect_grid(*run, test::telescoping_rects());
  const int coarse = 1;  // x 0-2, y 0-2
  int fine[2] = {0, 0};
  for (int k = 1; k <= g.ncface(coarse); ++k) {
    if (g.face_dir(k, coarse) == face_east) (fine[0] == 0 ? fine[0] : fine[1]) = g.cell2cell(k, coarse);
  }
  ASSERT_GT(fine[1], 0);
  one_gate(fine[0], face_east, 1, 1.0f, -2.0f, 0.8f, 0.8f);
  s.gates.gate_cell_off.set_counts({2});
  s.gates.gate_cells.resize(2);
  s.gates.gate_cells(1) = fine[0];
  s.gates.gate_cells(2) = fine[1];
  s.gates.gate_open.resize(2, 1);
  f.u.resize(g.ncellsD, 1.0f);
  f.v.resize(g.ncellsD, 1.0f);
  struct_vel_double(*run);
  EXPECT_EQ(f.u(coarse), 2.0f);
}

// No bed change at gate and weir cells (open or not); through the pores
// only at a rubble mound: 1 / 0.4 = 2.5 times; per class only with several.
TEST_F(StructureEffects, BedChangeStopsAtGatesAndPassesThePores) {
  for (int nsed : {1, 3}) {
    SCOPED_TRACE(nsed);
    SetUp();
    sediment(nsed);
    one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
    s.gates.gate_open(1) = 0;
    one_weir({2}, face_north, 2, 0.5f, 0.5f);
    mounds({12}, 0.4f, 0.01f, 1.3f);
    struct_zero_sed(*run);
    const sed_bed_state& b = run->sediment.bed;
    EXPECT_EQ(b.dzb(8), 0.0f);
    EXPECT_EQ(b.dzb(2), 0.0f);
    EXPECT_FLOAT_EQ(b.dzb(12), 0.25f);
    EXPECT_FLOAT_EQ(b.dzb(7), 0.1f);
    EXPECT_FLOAT_EQ(b.dzbk(8, 1), nsed > 1 ? 0.0f : 0.05f);
    EXPECT_FLOAT_EQ(b.dzbk(12, 1), nsed > 1 ? 0.125f : 0.05f);
  }
}

// Culvert end 1 = cell 7, end 2 = cell 9, Q 2 m^3/s: the load leaves 7
// through its diagonal scaled by btk and enters 9 as Ctk btk Q.
TEST_F(StructureEffects, CulvertCarriesSedimentAndSaltDownstream) {
  sediment(1);
  one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
  s.culverts.culvert_q(1) = 2.0f;
  run->sediment.conc.Ctk(7, 1) = 0.5f;
  run->sediment.conc.btk(7, 1) = 0.8f;
  struct_scalar_terms(*run, 1);
  EXPECT_FLOAT_EQ(f.sp(7), -1.6f);
  EXPECT_FLOAT_EQ(f.su(9), 0.8f);
  EXPECT_FLOAT_EQ(f.sp(9), -2.0f);

  f.sp.fill(0.0f);
  run->sal_state.sal.resize(g.ncellsD, 0.0f);
  run->sal_state.sal_src.resize(g.ncellsD, 0.0f);
  run->sal_state.sal(7) = 30.0f;
  struct_salinity_terms(*run);
  EXPECT_FLOAT_EQ(run->sal_state.sal_src(9), 60.0f);
  EXPECT_FLOAT_EQ(f.sp(7), -2.0f);
  EXPECT_FLOAT_EQ(f.sp(9), -2.0f);

  // Reverse flow comes back into end 1 from end 2; no flow adds nothing.
  f.sp.fill(0.0f);
  s.culverts.culvert_q(1) = -2.0f;
  run->sal_state.sal(9) = 10.0f;
  struct_salinity_terms(*run);
  EXPECT_FLOAT_EQ(run->sal_state.sal_src(7), 20.0f);
  s.culverts.culvert_q(1) = 0.0f;
  f.sp.fill(0.0f);
  f.su.fill(0.0f);
  struct_scalar_terms(*run, 1);
  struct_salinity_terms(*run);
  for (int c = 1; c <= g.ncells; ++c) EXPECT_EQ(f.sp(c) + f.su(c), 0.0f) << c;
}

// Gate 8 passing q = 0.5 m^2/s east: the from side (7) loses it on its
// diagonal scaled by its own btk; the to side (9) gains Cf Bf ds q. With
// q = 0 the side cells still lose their coupling to the dry gate cell.
TEST_F(StructureEffects, GateCarriesSedimentAndSaltAcrossAndDecouples) {
  sediment(1);
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = 0.5f;
  sed_conc_state& cs = run->sediment.conc;
  cs.Ctk(7, 1) = 0.4f;
  cs.btk(7, 1) = 0.5f;
  cs.Ctk(9, 1) = 0.1f;
  cs.btk(9, 1) = 0.9f;
  back_coef(7, face_east) = 3.0f;
  back_coef(9, face_west) = 4.0f;
  back_coef(13, face_south) = 5.0f;
  struct_scalar_terms(*run, 1);
  EXPECT_NEAR(f.sp(7), -20.0f * 0.5f * 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(f.su(7), 0.0f);
  EXPECT_NEAR(f.su(9), 0.4f * 0.5f * 20.0f * 0.5f, 1e-5f);
  EXPECT_NEAR(f.sp(9), -20.0f * 0.5f, 1e-5f);
  EXPECT_EQ(back_coef(7, face_east), 0.0f);
  EXPECT_EQ(back_coef(9, face_west), 0.0f);
  EXPECT_EQ(back_coef(13, face_south), 5.0f);  // not a side face

  // Salt: the to side gains the from side's mean salinity x q ds.
  run->sal_state.sal.resize(g.ncellsD, 0.0f);
  run->sal_state.sal_src.resize(g.ncellsD, 0.0f);
  run->sal_state.sal(7) = 30.0f;
  f.sp.fill(0.0f);
  struct_salinity_terms(*run);
  EXPECT_FLOAT_EQ(run->sal_state.sal_src(9), 300.0f);
  EXPECT_FLOAT_EQ(f.sp(7), -10.0f);
  EXPECT_FLOAT_EQ(f.sp(9), -10.0f);

  s.gates.gate_q(1) = 0.0f;
  back_coef(7, face_east) = 3.0f;
  back_coef(9, face_west) = 4.0f;
  f.sp.fill(0.0f);
  struct_scalar_terms(*run, 1);
  EXPECT_EQ(back_coef(7, face_east), 0.0f);
  EXPECT_EQ(back_coef(9, face_west), 0.0f);
  EXPECT_EQ(f.sp(7), 0.0f);
}

// The hard bottom beneath a gate cell is raised to the sill and never
// lowered; a listed hard-bottom cell keeps its list entry in step.
TEST_F(StructureEffects, GateRaisesTheHardBottomToItsSill) {
  sediment(1);
  one_gate(8, face_east, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.ntidegate = 2;
  s.gates.gate_cell_off.set_counts({1, 1});
  s.gates.gate_cells.resize(2);
  s.gates.gate_cells(1) = 8;
  s.gates.gate_cells(2) = 9;
  s.gates.gate_bottom_elev.resize(2, -1.5f);
  sed_bed_state& b = run->sediment.bed;
  b.hbot(9) = -1.0f;  // higher than the sill: kept
  b.hbcells.resize(1, 9);
  b.hbelev.resize(1, -1.0f);
  struct_hardbottom(*run);
  EXPECT_FLOAT_EQ(b.hbot(8), -1.5f);
  EXPECT_FLOAT_EQ(b.hbot(9), -1.0f);
  EXPECT_FLOAT_EQ(b.hbelev(1), -1.0f);
  EXPECT_FLOAT_EQ(b.hbot(7), -999.0f);
}
