// Discharges of gates, weirs and culverts on hand-set levels, against the
// published laws: sluice gate q = C a sqrt(2 g dh) and the weir
// q = C sqrt(g) H^1.5 (Henderson 1966), culvert full flow
// Q = A sqrt(2 g dh / (Ke + Kx + f L / 4R)) (FHWA HDS-5) and the critical
// flow Qc = A sqrt(g A / T) (Chow 1959). Structure cell 8 lies between its
// from neighbour 7 (west) and to neighbour 9 (east): orientation 2.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frame/diag.h"
#include "structures/structures.h"
#include "support/test_support.h"
#include "terms_fixture.h"

using namespace xur;
using xur::test::terms_fixture;

namespace {

struct StructureDischarge : terms_fixture {};

struct level_case {
  real from, to;            // levels of cells 7 and 9, m
  real q, dq_down, dq_up;   // expected
  real cond = 0.0f;         // expected secant |q| / head (gates)
};

}  // namespace

// Coefficients 0.8 with the orientation, 0.6 against it; opening 2 m; sill
// and cell bed at -1.5 m. K = sqrt(2g) a = 8.858894; with the upstream
// depth 2.5 m over the bed r1 = r2 = 1 and q = 0.8 K sqrt(0.25) = 3.54356,
// d = 0.5 q / dh. At equal levels the derivative is linearised at 1 mm of
// head: 0.5 x 0.8 K / sqrt(0.001) = 112.057. The secant |q| / dh that
// couples the sides in the pressure correction is taken at no less than
// 1e-8 m of head: 0.8 K / 1e-4 = 70871.2 at equal levels.
TEST_F(StructureDischarge, GateFollowsTheSluiceLawBothWays) {
  one_gate(8, 2, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  g.zb(8) = -1.5f;
  const level_case cases[] = {
      {1.0f, 0.75f, 3.54356f, -7.08712f, 7.08712f, 14.1742f},
      {0.75f, 1.0f, -2.65767f, 5.31534f, -5.31534f, 10.6307f},
      {-0.5f, -0.75f, 1.77178f, -3.54356f, 3.54356f, 7.08712f},  // depth 1 m: half the opening, r1 = 0.5
      {0.5f, 0.5f, 0.0f, -112.057f, 112.057f, 70871.2f},
  };
  const tide_gate_data& t = s.gates;
  for (const level_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " / " << c.to);
    level(7, c.from);
    level(9, c.to);
    struct_face_flux(*run);
    EXPECT_NEAR(t.gate_q(1), c.q, 2e-5f * (1.0f + std::fabs(c.q)));
    EXPECT_NEAR(t.gate_dq_down(1), c.dq_down, 2e-5f * (1.0f + std::fabs(c.dq_down)));
    EXPECT_NEAR(t.gate_dq_up(1), c.dq_up, 2e-5f * (1.0f + std::fabs(c.dq_up)));
    EXPECT_NEAR(t.gate_cond(1), c.cond, 2e-5f * (1.0f + c.cond));
  }
}

TEST_F(StructureDischarge, DryNeighbourOrShutGateCarriesNothing) {
  one_gate(8, 2, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  g.zb(8) = -1.5f;
  level(7, 1.0f);
  level(9, 0.75f);
  tide_gate_data& t = s.gates;
  for (int variant = 0; variant < 2; ++variant) {
    SCOPED_TRACE(variant == 0 ? "dry to-side neighbour" : "shut gate");
    t.gate_q(1) = t.gate_dq_down(1) = t.gate_dq_up(1) = t.gate_cond(1) = 9.0f;
    f.iwet(9) = variant == 0 ? 0 : 1;
    t.gate_open(1) = variant == 0 ? 1 : 0;
    struct_face_flux(*run);
    EXPECT_EQ(t.gate_q(1), 0.0f);
    EXPECT_EQ(t.gate_dq_down(1), 0.0f);
    EXPECT_EQ(t.gate_dq_up(1), 0.0f);
    EXPECT_EQ(t.gate_cond(1), 0.0f);
  }
}

// Coefficient 0.55, crest (cell bed) 0: free flow q = 0.55 sqrt(g) H^1.5.
TEST_F(StructureDischarge, WeirFollowsTheWeirLawWithSubmergence) {
  one_weir({8}, 2, 1, 0.55f, 0.55f);
  g.zb(8) = 0.0f;
  const level_case cases[] = {
      {1.0f, -1.0f, 1.72265f, 0.0f, 2.58398f},  // free: E = exp(-17)
      {1.0f, 0.8f, 1.40795f, -2.67495f, 4.25189f},
      {0.8f, 1.0f, -1.40795f, 2.67495f, -4.25189f},
      {0.5f, 0.5f, 0.0f, -10.3538f, 10.3538f},
      {0.0f, -0.5f, 0.0f, 0.0f, 0.0f},  // upstream level at the crest
  };
  const weir_data& w = s.weirs;
  for (const level_case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " / " << c.to);
    level(7, c.from);
    level(9, c.to);
    struct_face_flux(*run);
    EXPECT_NEAR(w.weir_q(1), c.q, 2e-5f * (1.0f + std::fabs(c.q)));
    EXPECT_NEAR(w.weir_dq_down(1), c.dq_down, 2e-5f * (1.0f + std::fabs(c.dq_down)));
    EXPECT_NEAR(w.weir_dq_up(1), c.dq_up, 2e-5f * (1.0f + std::fabs(c.dq_up)));
  }
}

// Every derivative against a central difference (1e-4 m) of the laws as
// numpy evaluates them in double precision, away from equal levels and
// with the gate fully submerged on its upstream side (r1 = r2 = 1).
TEST_F(StructureDischarge, DerivativesMatchCentralDifferences) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "no /usr/bin/python3 with numpy";
  test::scratch_dir dir("discharge");
  std::ostringstream rows;
  const real pairs[][2] = {{1.0f, 0.75f}, {0.75f, 1.0f}, {2.0f, 0.6f}, {0.6f, 1.9f}, {1.0f, 0.8f},
                           {0.8f, 1.0f},  {1.2f, 0.2f},  {0.3f, 1.1f}, {1.0f, 0.97f}};
  for (int kind = 0; kind < 2; ++kind) {
    SetUp();
    if (kind == 0) {
      one_gate(8, 2, 1, 2.0f, -1.5f, 0.8f, 0.6f);
      g.zb(8) = -1.5f;
    } else {
      one_weir({8}, 2, 1, 0.55f, 0.5f);
      g.zb(8) = 0.0f;
    }
    for (const auto& pr : pairs) {
      level(7, pr[0]);
      level(9, pr[1]);
      struct_face_flux(*run);
      const real q = kind == 0 ? s.gates.gate_q(1) : s.weirs.weir_q(1);
      const real down = kind == 0 ? s.gates.gate_dq_down(1) : s.weirs.weir_dq_down(1);
      const real up = kind == 0 ? s.gates.gate_dq_up(1) : s.weirs.weir_dq_up(1);
      rows << kind << ' ' << pr[0] << ' ' << pr[1] << ' ' << q << ' ' << down << ' ' << up << '\n';
    }
  }
  dir.write("rows.txt", rows.str());
  dir.write("check.py", R"(import numpy as np
g = 9.81
def gate(f, t):
    up, dn, c = (f, t, 0.8) if f >= t else (t, f, 0.6)
    q = c * np.sqrt(2 * g) * 2.0 * np.sqrt(up - dn)
    return q if f >= t else -q
def weir(f, t):
    up, dn, c = (f, t, 0.55) if f >= t else (t, f, 0.5)
    H = up
    q = (1 - np.exp(-8.5 * (up - dn) / H)) * c * np.sqrt(g) * H ** 1.5
    return q if f >= t else -q
bad = 0
for row in np.loadtxt('rows.txt', ndmin=2):
    kind, f, t, q, dd, du = row
    law = gate if kind == 0 else weir
    e = 1e-4
    df = (law(f + e, t) - law(f - e, t)) / (2 * e)
    dt = (law(f, t + e) - law(f, t - e)) / (2 * e)
    up_is_from = f >= t
    want_up, want_down = (df, dt) if up_is_from else (dt, df)
    for got, want in ((q, law(f, t)), (du, want_up), (dd, want_down)):
        if abs(got - want) > 1e-3 * abs(want) + 1e-6:
            print('mismatch', kind, f, t, got, want)
            bad += 1
print('checked', bad)
raise SystemExit(1 if bad else 0)
)");
  const test::run_result r = test::run_program({test::python3, "check.py"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
}

// L 20, f 0.02, Ke 0.5, Kx 1.0, inverts 0; cell 7 is end 1, cell 9 end 2.
// Circular r 0.5 (height 1) full at 2.0 / 1.5: A = pi / 4, R = 0.25,
// Q = A sqrt(19.62 x 0.5 / 1.9) = 1.78463.
TEST_F(StructureDischarge, CulvertFullFlowRelaxesHalfwayEachCall) {
  one_culvert(7, 9, culvert_circular, 0.5f, 1.0f, 1.0f);
  level(7, 2.0f);
  level(9, 1.5f);
  const culvert_data& c = s.culverts;
  const double q = 1.78463;
  for (int k = 1; k <= 6; ++k) {
    struct_face_flux(*run);
    EXPECT_NEAR(c.culvert_q(1), q * (1.0 - std::pow(0.5, k)), 2e-5 * q) << "call " << k;
  }
  EXPECT_NEAR(c.culvert_dq1(1), 0.5 * q / 0.5, 1e-4);  // 0.5 U / sqrt(dh)
  EXPECT_NEAR(c.culvert_dq2(1), -0.5 * q / 0.5, 1e-4);
  EXPECT_NEAR(c.culvert_vel(1), q / (3.14159265 * 0.25), 1e-4);

  // Equal levels halve the stored discharge; a dry end stores 0.
  const real before = c.culvert_q(1);
  level(9, 2.0f);
  struct_face_flux(*run);
  EXPECT_FLOAT_EQ(c.culvert_q(1), 0.5f * before);
  level(9, 1.5f);
  f.iwet(9) = 0;
  struct_face_flux(*run);
  EXPECT_EQ(c.culvert_q(1), 0.0f);
}

struct culvert_case {
  const char* name;
  real eta1, eta2, invert2;
  int flap;
  double q;  // new discharge, m^3/s
};

// Box 2 x 1: A = 2, R = 1/3, f L / 4R = 0.3.
// - inlet submerged at 2.0 / 0.5: Q = A sqrt(19.62 / 1.8) sqrt(2.0 - 1) = 6.60303;
// - part full at 0.75 / -0.1: y = 0.6666 x 0.75, critical Qc = A sqrt(g A / T) = 2.21439;
// - a flap against end 2 standing higher: 0 at once;
// - outlet invert 1.0, levels 1.6 / 0.5: inlet submerged but its crown above
//   the upstream level, so no head and no flow (never NaN).
TEST_F(StructureDischarge, CulvertRegimesOfABoxBarrel) {
  const culvert_case cases[] = {
      {"inlet submerged", 2.0f, 0.5f, 0.0f, 0, 6.60303},
      {"part full, critical", 0.75f, -0.1f, 0.0f, 0, 2.21439},
      {"flap gate, reverse", 1.0f, 2.0f, 0.0f, 1, 0.0},
      {"outlet crown above the upstream level", 1.6f, 0.5f, 1.0f, 0, 0.0},
  };
  for (const culvert_case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
    culvert_data& c = s.culverts;
    c.culvert_flap(1) = k.flap;
    c.culvert_invert2(1) = k.invert2;
    c.culvert_q(1) = k.flap ? 3.0f : 0.0f;  // a flap shuts at once, whatever was stored
    level(7, k.eta1);
    level(9, k.eta2);
    struct_face_flux(*run);
    EXPECT_NEAR(c.culvert_q(1), 0.5 * k.q, 2e-5 * (1.0 + k.q));
    EXPECT_FALSE(std::isnan(c.culvert_dq1(1)) || std::isnan(c.culvert_dq2(1)) || std::isnan(c.culvert_vel(1)));
  }
}

// 1.5 m^3/s reports one line; the gate and weir flows go to their files in
// the working directory, one line per step.
TEST_F(StructureDischarge, ReportWritesCulvertLineAndFlowFiles) {
  test::scratch_dir dir("report");
  std::ostringstream out;
  run->diag.console.out = &out;
  run->diag.diag_file = dir.file("XUR_DIAG.txt");
  ASSERT_TRUE(diag_create(run->diag));
  one_culvert(7, 9, culvert_box, 1.0f, 2.0f, 1.0f);
  s.culverts.culvert_q(1) = 1.5f;
  one_gate(8, 2, 1, 2.0f, -1.5f, 0.8f, 0.6f);
  s.gates.gate_q(1) = 0.25f;  // one from face of 20 m: 5 m^3/s
  one_weir({3, 13}, 1, 2, 0.5f, 0.5f);
  f.flux(face(3, 3), 3) = -2.0f;  // method 2: the inflow through the south faces
  f.flux(face(13, 3), 13) = -1.0f;
  run->clock.time = 1800.0f;

  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  culvert_report(*run);
  run->clock.time = 3600.0f;
  culvert_report(*run);
  s.flow_files = structure_flow_files{};
  std::filesystem::current_path(cwd);

  EXPECT_NE(out.str().find("   Culvert    1 Flow     1.50000 m^3/s\n"), std::string::npos) << out.str();
  EXPECT_FLOAT_EQ(s.gates.gate_flow(1), 5.0f);
  EXPECT_FLOAT_EQ(s.weirs.weir_flow(1), 3.0f);
  const auto values = [&](const std::string& name) {
    std::vector<double> v;
    std::istringstream in(test::read_file(dir.file(name)));
    for (double x; in >> x;) v.push_back(x);
    return v;
  };
  EXPECT_EQ(test::read_lines(dir.file("fort.107")).size(), 2u);
  EXPECT_EQ(values("fort.107"), (std::vector<double>{0.5, 5.0, 1.0, 5.0}));
  EXPECT_EQ(values("fort.208"), (std::vector<double>{0.5, 3.0, 1.0, 3.0}));
  EXPECT_FALSE(test::file_exists(dir.file("fort.108")));
  EXPECT_FALSE(test::file_exists(dir.file("fort.207")));
}
