// The inflow condition and the flux records turned into ghost-cell values,
// on a 5 x 3 grid of 100 m cells with a flux boundary on the west string
// (cells 1, 6, 11, outward face 4) and a water level on the east string
// (5, 10, 15, face 2), with flow states and records filled by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "run/model_run.h"
#include "sediment/transport/inflow/inflow_fixture.h"
#include "sediment/transport/sed_step_services.h"

using namespace xur;

namespace {

constexpr real unset = -7.0f;

struct SedInflow : test::inflow_fixture {
  flow_state& f() { return run->flow; }
  sed_conc_state& c() { return run->sediment.conc; }
  sed_bed_state& b() { return run->sediment.bed; }

  // The grid and its two boundaries, `sed` the sediment cards; then every
  // cell wet, 2 m deep at 0.5 m/s, water entering through the west faces
  // and cell 5's east face and leaving through cells 10 and 15, a capacity
  // of 0.3 kg/m^3 per class in every active cell and the ghosts unset.
  void start_grid(const std::string& sed = "CONSTANT_GRAIN_SIZE 0.2\n") {
    SetUp();
    dir.write("strings.bid", "2\n3\n1 6 11\n3\n5 10 15\n");
    start({"ni=5", "nj=3", "dx=100", "dy=100", "depth=const:5"},
          sed + "BOUNDARY_BEGIN\nCELLSTRING strings.bid 1\nFLUX_BEGIN\nFLUX_CONSTANT 10 m^3/s\nFLUX_END\n"
                "BOUNDARY_END\nBOUNDARY_BEGIN\nCELLSTRING strings.bid 2\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\n"
                "BOUNDARY_END\n");
    run->clock.ramp_factor = 1.0f;
    run->clock.time_hours = 0.0f;
    f().iwet.fill(1);
    f().h.fill(2.0f);
    f().uv.fill(0.5f);
    for (int cell : {1, 6, 11}) set_flux(cell, 4, -1.0f);
    set_flux(5, 2, -1.0f);
    for (int cell : {10, 15}) set_flux(cell, 2, 1.0f);
    const int nsed = run->sediment.settings.nsed;
    for (int i = 1; i <= g().ncellsD; ++i) {
      for (int k = 1; k <= nsed; ++k) {
        const bool active = i <= g().ncells;
        c().CtstarP(i, k) = active ? 0.3f : unset;
        c().Ctkstar(i, k) = active ? 0.25f : unset;
      }
    }
    console.out.str("");
  }
  // Water through face `face` of `cell`: `sign` times h uv ds.
  void set_flux(int cell, int face, real sign) {
    f().flux(face, cell) = sign * f().h(cell) * f().uv(cell) * g().ds(face, cell);
  }
  int ghost(int cell, int face) { return g().cell2cell(face, cell); }
  // A flux record of cells with their faces, times (h) and one column of
  // rates per class (one column: form 1 when `total`).
  void add_record(const std::vector<int>& cells, int face, const std::vector<real>& times,
                  const std::vector<std::vector<real>>& columns, bool total) {
    sed_bnd_record r;
    r.nbcell = static_cast<int>(cells.size());
    r.bcells.vec() = cells;
    r.bfaces.vec().assign(cells.size(), face);
    r.ntimes = static_cast<int>(times.size());
    r.times.vec() = times;
    r.form = total ? form_flux_total : form_flux_classes;
    r.values.resize(r.ntimes, run->sediment.settings.nsed, 0.0f);
    for (std::size_t k = 0; k < columns.size(); ++k) {
      for (int m = 1; m <= r.ntimes; ++m) r.values(m, static_cast<int>(k) + 1) = columns[k][m - 1];
    }
    in().sed_bnd_records.vec().push_back(r);
    in().nsedflux = in().nsedbnd = in().sed_bnd_records.size();
    in().qsedbnd.resize(in().nsedbnd, run->sediment.settings.nsed, 0.0f);
  }
  // The numbers of the report lines that begin with `what`, in order.
  std::vector<double> reported(const std::string& what) {
    std::vector<double> out;
    for (const std::string& l : lines()) {
      std::istringstream s(l);
      std::string w1, w2, w3, w4, w5, w6, unit;
      double v = 0.0;
      if (s >> w1 >> w2 >> w3 >> w4 >> w5 >> w6 >> v >> unit && w1 == what && w6 == "Rate:" && unit == "kg/sec") {
        out.push_back(v);
      }
    }
    return out;
  }
};

TEST_F(SedInflow, InflowConditionAtEveryInflowFace) {
  struct row {
    const char* what;
    std::string cards;
    real west, east;  // expected ghost CtstarP at the inflow faces
  };
  // Three west faces of h uv ds = 100 m^3/s take in 6 kg/s at 0.02 kg/m^3;
  // the east string's single inflow face takes in its 6 kg/s at 0.06.
  const row rows[] = {
      {"capacity of the boundary cell", "", 0.3f, 0.3f},
      {"loading factor", "SEDIMENT_INFLOW_LOADING_FACTOR 2\n", 0.6f, 0.6f},
      {"clear water", "SEDIMENT_INFLOW_BC CLEAR_WATER\n", 0.0f, 0.0f},
      {"a rate of 6 kg/s per string", "SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 6\n", 0.02f,
       0.06f},
      {"a rate of 0", "SEDIMENT_INFLOW_BC INFLOW_RATE\nSEDIMENT_INFLOW_TRANSPORT_RATE 0\n", 0.0f, 0.0f},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    start_grid("CONSTANT_GRAIN_SIZE 0.2\n" + r.cards);
    run->clock.ramp_factor = 0.5f;  // the inflow condition is not ramped
    sed_inflow_bnd(*run);
    for (int cell : {1, 6, 11}) EXPECT_FLOAT_EQ(c().CtstarP(ghost(cell, 4), 1), r.west) << cell;
    EXPECT_FLOAT_EQ(c().CtstarP(ghost(5, 2), 1), r.east);
    for (int cell : {10, 15}) EXPECT_EQ(c().CtstarP(ghost(cell, 2), 1), unset) << cell;
    EXPECT_TRUE(reported("Specified").empty());
  }
}

TEST_F(SedInflow, FluxRecordsShareTheirRatesOverTheInflowFaces) {
  {
    SCOPED_TRACE("faces of 10 m and 30 m share 4 kg/s as 1 and 3, whatever their depths and flows");
    start_grid();
    g().ds(4, 1) = 10.0f;
    g().ds(4, 6) = 30.0f;
    f().h(6) = 4.0f;
    f().flux(4, 1) = -7.0f;
    f().flux(4, 6) = -50.0f;
    add_record({1, 6}, 4, {0.0f, 48.0f}, {{4.0f, 4.0f}}, false);
    sed_inflow_bnd(*run);
    const real C1 = c().Ctkstar(ghost(1, 4), 1), C6 = c().Ctkstar(ghost(6, 4), 1);
    EXPECT_FLOAT_EQ(C1 * 7.0f, 1.0f);
    EXPECT_FLOAT_EQ(C6 * 50.0f, 3.0f);
    EXPECT_FLOAT_EQ(c().CtstarP(ghost(1, 4), 1), C1);  // one class: the whole top layer
    EXPECT_EQ(in().record_ghost(ghost(1, 4)), 1);
    EXPECT_EQ(in().record_ghost(ghost(11, 4)), 0);
    // Cell 11 is in no record: the inflow condition.
    EXPECT_FLOAT_EQ(c().CtstarP(ghost(11, 4), 1), 0.3f);
    EXPECT_EQ(reported("Specified"), (std::vector<double>{4.0}));
    ASSERT_EQ(reported("Calculated").size(), 1u);
    EXPECT_NEAR(reported("Calculated")[0], 4.0, 1e-5);
  }
  {
    SCOPED_TRACE("a total of 10 kg/s split by the cells' previous fractions, 3 and 7");
    start_grid("MULTIPLE_GRAIN_SIZES 2 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 1 1\n");
    b().pbk1(1, 1) = 0.2f;
    b().pbk1(1, 2) = 0.8f;
    b().pbk1(6, 1) = 0.4f;
    b().pbk1(6, 2) = 0.6f;
    // Class 2 is absent from cell 6's top layer now: it still enters.
    b().pbk(6, 1, 1) = 1.0f;
    b().pbk(6, 2, 1) = 0.0f;
    add_record({1, 6}, 4, {0.0f, 48.0f}, {{10.0f, 10.0f}}, true);
    sed_inflow_bnd(*run);
    EXPECT_FLOAT_EQ(in().qsedbnd(1, 1), 3.0f);
    EXPECT_FLOAT_EQ(in().qsedbnd(1, 2), 7.0f);
    for (int k = 1; k <= 2; ++k) {
      EXPECT_FLOAT_EQ(b().pbk(ghost(1, 4), k, 1), b().pbk1(1, k));
      EXPECT_FLOAT_EQ(b().pbk(ghost(6, 4), k, 1), b().pbk1(6, k));
    }
    // 200 m of inflow faces at h uv = 1 m^2/s.
    EXPECT_FLOAT_EQ(c().Ctkstar(ghost(6, 4), 2), 7.0f / 200.0f);
    EXPECT_TRUE(std::isfinite(c().CtstarP(ghost(6, 4), 2)));
    EXPECT_EQ(reported("Specified"), (std::vector<double>{10.0}));
    EXPECT_NEAR(reported("Calculated")[0], 10.0, 1e-4);
  }
  {
    SCOPED_TRACE("at ramp factor 0.5 the record's rates and both totals halve");
    start_grid();
    run->clock.ramp_factor = 0.5f;
    add_record({1, 6, 11}, 4, {0.0f, 48.0f}, {{6.0f, 6.0f}}, true);
    sed_inflow_bnd(*run);
    EXPECT_FLOAT_EQ(in().qsedbnd(1, 1), 3.0f);
    EXPECT_FLOAT_EQ(c().Ctkstar(ghost(6, 4), 1), 3.0f / 300.0f);
    EXPECT_EQ(reported("Specified"), (std::vector<double>{3.0}));
    EXPECT_NEAR(reported("Calculated")[0], 3.0, 1e-5);
  }
  {
    SCOPED_TRACE("all cells flowing out or dry: the specified total, nothing delivered");
    start_grid();
    set_flux(1, 4, 1.0f);
    c().Ctkstar(1, 1) = 0.11f;
    c().CtstarP(1, 1) = 0.12f;
    f().iwet(6) = 0;
    f().iwet(11) = 0;
    add_record({1, 6, 11}, 4, {0.0f, 48.0f}, {{6.0f, 6.0f}}, false);
    sed_inflow_bnd(*run);
    EXPECT_EQ(reported("Specified"), (std::vector<double>{6.0}));
    EXPECT_EQ(reported("Calculated"), (std::vector<double>{0.0}));
    EXPECT_FLOAT_EQ(c().Ctkstar(ghost(1, 4), 1), 0.11f);
    EXPECT_FLOAT_EQ(c().CtstarP(ghost(1, 4), 1), 0.12f);
    EXPECT_EQ(c().Ctkstar(ghost(6, 4), 1), unset);  // dry: left alone
    EXPECT_FLOAT_EQ(c().CtstarP(ghost(6, 4), 1), 0.3f);  // the inflow condition, which tests no wetness
  }
  {
    SCOPED_TRACE("clear water: both lines 0 and the ghosts 0");
    start_grid("CONSTANT_GRAIN_SIZE 0.2\nSEDIMENT_INFLOW_BC CLEAR_WATER\n");
    add_record({1, 6, 11}, 4, {0.0f, 48.0f}, {{6.0f, 6.0f}}, true);
    sed_inflow_bnd(*run);
    EXPECT_EQ(reported("Specified"), (std::vector<double>{0.0}));
    EXPECT_EQ(reported("Calculated"), (std::vector<double>{0.0}));
    EXPECT_EQ(c().Ctkstar(ghost(6, 4), 1), 0.0f);
  }
}

TEST_F(SedInflow, SeriesInTime) {
  start_grid();
  add_record({1, 6, 11}, 4, {0.0f, 10.0f, 20.0f}, {{2.0f, 4.0f, 4.0f}}, false);
  add_record({1, 6, 11}, 4, {5.0f}, {{9.0f}}, false);  // one time: a constant
  add_record({1, 6, 11}, 4, {2.0f, 3.0f}, {{1.0f, 5.0f}}, false);
  struct row {
    real t;
    double first, second, third;
    int itime;
  };
  // Before its first time and after its last a series holds its end values;
  // a time equal to a series time takes the interval starting there.
  const row rows[] = {{0.0f, 2.0, 9.0, 1.0, 1}, {5.0f, 3.0, 9.0, 5.0, 1}, {10.0f, 4.0, 9.0, 5.0, 2},
                      {15.0f, 4.0, 9.0, 5.0, 2}, {30.0f, 4.0, 9.0, 5.0, 3}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.t);
    console.out.str("");
    run->clock.time_hours = r.t;
    sed_inflow_bnd(*run);
    const std::vector<double> s = reported("Specified");
    ASSERT_EQ(s.size(), 3u);
    EXPECT_FLOAT_EQ(s[0], r.first);
    EXPECT_FLOAT_EQ(s[1], r.second);
    EXPECT_FLOAT_EQ(s[2], r.third);
    EXPECT_EQ(in().sed_bnd_records(1).itime, r.itime);
  }
}

TEST_F(SedInflow, GhostsTakeTheBedOfTheirCells) {
  start_grid();
  f().iwet(6) = 0;
  for (int i = 1; i <= g().ncells; ++i) {
    g().zb(i) = -5.0f + 0.01f * i;
    b().dzb(i) = 0.001f * i;
  }
  sed_bnd_ghost(*run);
  for (int cell : {1, 6, 11}) {
    EXPECT_EQ(g().zb(ghost(cell, 4)), g().zb(cell)) << cell;
    EXPECT_EQ(b().dzb(ghost(cell, 4)), b().dzb(cell)) << cell;
  }
  for (int cell : {5, 10, 15}) {
    EXPECT_EQ(g().zb(ghost(cell, 2)), g().zb(cell)) << cell;
    EXPECT_EQ(b().dzb(ghost(cell, 2)), b().dzb(cell)) << cell;
  }
}

}  // namespace
