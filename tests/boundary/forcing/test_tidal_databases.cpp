// The ADCIRC tidal database reader and the tidal atlas readers, on files
// the tests write. Harmonic constants are interpolated as the vectors
// A e^{iP}: two equal weights on phases P1 and P2 give amplitude
// cos((P2 - P1) / 2) and the mean direction.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "boundary/forcing/adcirc_tidal_database.h"
#include "boundary/forcing/tidal_atlas.h"
#include "support/captured_run.h"
#include "support/file_guard.h"
#include "tdb_files.h"

using namespace xur;
using test::tdb_constituent;

namespace {

const tdb_constituent s2{"S2", 1.454441e-4}, m2{"M2", 1.405189e-4};

struct TidalDatabase : ::testing::Test, test::captured_run {
  TidalDatabase() : captured_run("tdb") {}
  diag_state& diag() { return run->diag; }

  array1<int> nodes(std::vector<int> list) {
    array1<int> a(static_cast<int>(list.size()));
    for (int k = 1; k <= a.size(); ++k) a(k) = list[static_cast<std::size_t>(k - 1)];
    return a;
  }
  std::vector<std::string> progress() const {
    std::vector<std::string> out;
    for (const auto& l : lines()) {
      const auto at = l.find("Percent Read: ");
      if (at != std::string::npos) out.push_back(l.substr(at + 14));
    }
    return out;
  }
  // The console lines of a stop, run through `f`.
  template <class F>
  std::vector<std::string> stop(F f) {
    EXPECT_THROW(f(), fatal_stop);
    return test::as_written(lines());
  }
  bool has_line(const std::string& text) const {
    for (const auto& l : lines()) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(TidalDatabase, ReadsWantedNodesWithProgressAndSpeeds) {
  dir.write("ten.tdb", test::tdb_text({m2, s2}, 10, 0.25, 45.0));
  tdb_values v;
  read_adcirc_tdb(diag(), dir.file("ten.tdb"), 3, nodes({2, 5, 10}), true, v);
  EXPECT_EQ(progress(), (std::vector<std::string>{" 20.0", " 40.0", " 60.0", " 80.0", "100.0"}));
  ASSERT_EQ(v.ncons, 2);
  EXPECT_EQ(v.con_name(1), "M2");
  EXPECT_FLOAT_EQ(v.speed(1), 28.984102f);  // 1.405189e-4 rad/s x 206264.8, single precision
  EXPECT_FLOAT_EQ(v.amp(3, 2), 0.25f);
  EXPECT_FLOAT_EQ(v.phase(3, 2), 45.0f);
  EXPECT_FLOAT_EQ(v.u_amp(2, 1), 0.2f);
  EXPECT_FLOAT_EQ(v.v_phase(2, 1), 180.0f);

  // The reading stops after the last wanted node.
  console.out.str("");
  read_adcirc_tdb(diag(), dir.file("ten.tdb"), 1, nodes({5}), false, v);
  EXPECT_EQ(progress(), (std::vector<std::string>{" 20.0", " 40.0"}));
  EXPECT_EQ(v.u_amp.size1(), 0);

  // Fewer than four records: every record is reported.
  console.out.str("");
  dir.write("two.tdb", test::tdb_text({s2}, 2));
  read_adcirc_tdb(diag(), dir.file("two.tdb"), 2, nodes({1, 2}), false, v);
  EXPECT_EQ(progress(), (std::vector<std::string>{" 50.0", "100.0"}));
}

TEST_F(TidalDatabase, ThirtyEightConstituentsAreTheMost) {
  std::vector<tdb_constituent> cons(38, s2);
  dir.write("c38.tdb", test::tdb_text(cons, 1));
  tdb_values v;
  read_adcirc_tdb(diag(), dir.file("c38.tdb"), 1, nodes({1}), false, v);
  EXPECT_EQ(v.ncons, 38);

  cons.push_back(s2);
  dir.write("c39.tdb", test::tdb_text(cons, 1));
  stop([&] { read_adcirc_tdb(diag(), dir.file("c39.tdb"), 1, nodes({1}), false, v); });
  EXPECT_TRUE(console_has({"ERROR: Maximum number of constituents exceeded in",
                           "Tidal Database File: " + dir.file("c39.tdb"), "Press Enter to continue."}));
}

// A missing file, counts below 1, a short line and a node the file lacks
// stop the run naming the file (and the line or node).
TEST_F(TidalDatabase, FaultyFilesStopNamingFileAndLineOrNode) {
  struct fault {
    const char* text;
    std::vector<int> wanted;
    std::vector<std::string> expected;  // fragments of the message lines
  };
  const std::string one = test::tdb_text({s2}, 3);
  const std::vector<fault> faults = {
      {nullptr, {1}, {"Could not find tidal database file: "}},
      {"0\n", {1}, {"Problem reading tidal database file: ", "at least 1", "Line: 1"}},
      {"1\n1.454441e-4 0.0 0.0 S2\n0\n", {1}, {"Problem reading tidal database file: ", "Line: 3"}},
      {"1\n1.454441e-4 0.0 0.0 S2\n1\n1 0.1\n0 0\n0 0\n", {1}, {"Missing or bad water level pair", "Line: 4"}},
      {"1\n1.454441e-4 0.0 0.0 S2\n2\n1 0.1 0.0\n0 0\n", {1, 2}, {"The file ends before the y current line"}},
      {one.c_str(), {2, 4}, {"Node missing from tidal database file: ", "Node: 4"}},
      {"1\n1.454441e-4 0.0 0.0 S2\n2\n1 0.1 0.0\n0 0\n0 0\n3 0.1 0.0\n0 0\n0 0\n", {2}, {"Node: 2", "Line: 7"}},
  };
  int n = 0;
  for (const auto& f : faults) {
    const std::string name = "fault" + std::to_string(++n) + ".tdb";
    if (f.text) dir.write(name, f.text);
    restart();
    tdb_values v;
    const array1<int> wanted = nodes(f.wanted);
    stop([&] { read_adcirc_tdb(diag(), dir.file(name), wanted.size(), wanted, false, v); });
    EXPECT_TRUE(has_line(dir.file(name))) << name;
    for (const auto& e : f.expected) EXPECT_TRUE(has_line(e)) << name << ": " << e;
  }
}

TEST(InterpAmpPhase, HarmonicConstantsAreInterpolatedAsVectors) {
  struct row {
    real p1, p2, amp, phase;
  };
  const std::vector<row> rows = {
      {20.0f, 40.0f, 0.98481f, 30.0f}, {350.0f, 30.0f, 0.93969f, 10.0f}, {340.0f, 300.0f, 0.93969f, 320.0f}};
  tdb_values nodes;
  nodes.ncons = static_cast<int>(rows.size());
  nodes.con_name = array1<std::string>(nodes.ncons);
  nodes.speed = array1<real>(nodes.ncons, 30.0f);
  nodes.amp = array2<real>(3, nodes.ncons, 1.0f);
  nodes.phase = array2<real>(3, nodes.ncons, 0.0f);
  for (int k = 1; k <= nodes.ncons; ++k) {
    nodes.phase(1, k) = rows[static_cast<std::size_t>(k - 1)].p1;
    nodes.phase(2, k) = rows[static_cast<std::size_t>(k - 1)].p2;
  }
  // Point 1 halfway between nodes 1 and 2; point 2 on node 2; point 3 has
  // no stencil.
  array2<int> ic(4, 3, 0);
  array2<real> wc(3, 3, 0.0f);
  ic(1, 1) = 3, ic(2, 1) = 1, ic(3, 1) = 2, ic(4, 1) = 3;
  wc(1, 1) = 0.5f, wc(2, 1) = 0.5f;
  ic(1, 2) = 3, ic(2, 2) = 2, ic(3, 2) = 1, ic(4, 2) = 3;
  wc(1, 2) = 1.0f;
  ic(2, 3) = 1;
  wc(1, 3) = 1.0f;
  tdb_values p;
  interp_amp_phase(3, ic, wc, nodes, p);
  for (int k = 1; k <= nodes.ncons; ++k) {
    const row& r = rows[static_cast<std::size_t>(k - 1)];
    EXPECT_NEAR(p.amp(1, k), r.amp, 1e-5f) << k;
    EXPECT_NEAR(p.phase(1, k), r.phase, 1e-3f) << k;
    EXPECT_NEAR(p.amp(2, k), 1.0f, 1e-6f);
    EXPECT_NEAR(p.phase(2, k), r.p2, 1e-3f);
    EXPECT_EQ(p.amp(3, k), 0.0f);
    EXPECT_EQ(p.found(3, k), 0);
    EXPECT_EQ(p.found(1, k), 1);
  }
}

TEST_F(TidalDatabase, ExtractsAtBoundaryPointsThroughTheSubgrid) {
  test::scratch_dir db("tdbdir");
  db.write("ec2001.grd", test::small_tdb_grid());
  db.write("ec2001.tdb", test::tdb_text({s2}, 4, 0.1, 0.0));
  array1<real> x(2), y(2);
  x(1) = -75.1f;  // on node 1
  y(1) = 39.7f;
  x(2) = -74.997082f;
  y(2) = 39.75216f;
  tdb_values v;
  tdb_adcirc_extract(diag(), "EC2001", db.path() + "/", 2, x, y, true, v);
  EXPECT_TRUE(console_has({" Reading Tidal Database Grid ..."}));
  EXPECT_TRUE(console_has({" Reading Tidal Database: " + db.path() + "/ec2001.tdb"}));
  EXPECT_EQ(progress(), (std::vector<std::string>{" 25.0", " 50.0", " 75.0", "100.0"}));
  for (int j = 1; j <= 2; ++j) {
    EXPECT_NEAR(v.amp(j, 1), 0.1f, 1e-6f);
    EXPECT_NEAR(v.u_amp(j, 1), 0.2f, 1e-6f);
    EXPECT_NEAR(v.u_phase(j, 1), 90.0f, 1e-3f);
    EXPECT_NEAR(v.v_phase(j, 1), 180.0f, 1e-3f);
    EXPECT_EQ(v.found(j, 1), 1);
  }
}

namespace {

struct TidalAtlas : TidalDatabase {
  // Atlas of 31 x 3 nodes from (280, 39.5) by 0.25 degrees, FES2004 form.
  void write_fes2004(const std::string& con, double amp_cm, double phase) {
    dir.write(con + "_fes2004.asc",
              test::atlas_text(280.0, 39.5, 0.25, 31, 3, [=](int, int) { return amp_cm; },
                               [=](int, int) { return phase; }, true));
  }
  tdb_values read(const std::string& db, std::vector<real> xs, std::vector<real> ys,
                  std::vector<std::string> listed = {}, const atlas_side_files& side = {}) {
    array1<real> x(static_cast<int>(xs.size())), y(x.size());
    for (int k = 1; k <= x.size(); ++k) {
      x(k) = xs[static_cast<std::size_t>(k - 1)];
      y(k) = ys[static_cast<std::size_t>(k - 1)];
    }
    array1<std::string> names(std::max(1, static_cast<int>(listed.size())));
    for (std::size_t k = 0; k < listed.size(); ++k) names(static_cast<int>(k) + 1) = listed[k];
    tdb_values v;
    test::working_dir here(dir.path());
    tdb_fes_leprovost(diag(), db, "./", x.size(), x, y, static_cast<int>(listed.size()), names, v, side);
    return v;
  }
};

}  // namespace

TEST_F(TidalAtlas, Fes2004ReadsInterpolatesAndWritesSideFiles) {
  write_fes2004("S2", 10.0, 0.0);
  // Points in [lon_W, lon_W + 360) and west of lon_W by a whole turn.
  const tdb_values v = read("FES2004", {-74.997082f, -74.997082f + 360.0f}, {39.75216f, 39.6f}, {"S2"});
  EXPECT_TRUE(console_has({"Reading in Tidal Database File(s):", "  ./S2_fes2004.asc"}));
  ASSERT_EQ(v.ncons, 1);
  EXPECT_FLOAT_EQ(v.speed(1), -1.0f);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(v.amp(k, 1), 0.1f, 1e-6f);
    EXPECT_NEAR(v.phase(k, 1), 0.0f, 1e-4f);
  }
  for (const char* side : {"FES2004_S2_Amp.xyz", "FES2004_S2_Pha.xyz"}) {
    const auto l = test::read_lines(dir.file(side));
    ASSERT_EQ(l.size(), 93u) << side;  // every node of the small atlas
    EXPECT_EQ(l.front().size(), 27u);
    EXPECT_EQ(l.front(), std::string(side).find("Amp") != std::string::npos ? "  -80.000   39.500   10.000"
                                                                           : "  -80.000   39.500    0.000");
  }
}

// Nodes of an 11 x 3 LEPROVOST atlas from (0, 0) by 1 degree: 20 cm at
// 350 degrees in even columns and at 10 degrees in odd ones, 40 cm in
// column 1, node (4, 1) undefined. Phases 350 and 10 average to 0,
// undefined corners drop out, column 11 repeats column 1.
// The side files lie in the folder they are given (beside the card file),
// not in the working folder; one that would replace an input of the run
// stops it before anything is written, leaving the input as it was.
TEST_F(TidalAtlas, SideFilesGoBesideTheCardsAndNeverOverAnInput) {
  write_fes2004("S2", 10.0, 0.0);
  test::scratch_dir cards("tdbcards");
  input_files inputs;
  add_input_file(inputs, "GRID_FILE", cards.file("FES2004_S2_Pha.xyz"));
  const atlas_side_files side{cards.path() + "/", &inputs};

  const std::string grid = "grid bytes\n";
  cards.write("FES2004_S2_Pha.xyz", grid);
  stop([&] { read("FES2004", {-75.0f}, {39.75f}, {"S2"}, side); });
  EXPECT_TRUE(console_has({"ERROR: An output of the run would replace one of its inputs: " +
                               cards.file("FES2004_S2_Pha.xyz"),
                           "  It is named as an output by TIDAL_DATABASE_NAME and as an input by GRID_FILE"}));
  EXPECT_EQ(test::read_file(cards.file("FES2004_S2_Pha.xyz")), grid);
  EXPECT_FALSE(test::file_exists(cards.file("FES2004_S2_Amp.xyz")));

  // No longer an input, but still the user's file: taken away, the side
  // files are written beside the cards.
  inputs.clear();
  std::remove(cards.file("FES2004_S2_Pha.xyz").c_str());
  read("FES2004", {-75.0f}, {39.75f}, {"S2"}, side);
  for (const char* name : {"FES2004_S2_Amp.xyz", "FES2004_S2_Pha.xyz"}) {
    EXPECT_EQ(test::read_lines(cards.file(name)).size(), 93u) << name;
    EXPECT_FALSE(test::file_exists(dir.file(name))) << name;
  }
}

// A side file replaces only an earlier side file or an empty file: a
// user's own file of that name is kept, and the run stops naming it.
TEST_F(TidalAtlas, SideFilesReplaceOnlyEarlierSideFiles) {
  write_fes2004("S2", 10.0, 0.0);
  read("FES2004", {-75.0f}, {39.75f}, {"S2"});
  const std::string earlier = test::read_file(dir.file("FES2004_S2_Amp.xyz"));
  ASSERT_EQ(test::read_lines(dir.file("FES2004_S2_Amp.xyz")).size(), 93u);
  struct row {
    const char* what;
    std::string bytes;
    bool replaced;
  };
  const std::vector<row> rows = {
      {"an earlier side file", "  -80.000   39.500   12.000\n", true},
      {"an empty file", "", true},
      {"a user's points", "lon lat amp\n-80 39.5 10\n", false},
      {"three numbers written otherwise", "-80.000 39.500 10.000\n", false},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    restart();
    dir.write("FES2004_S2_Amp.xyz", r.bytes);
    if (r.replaced) {
      read("FES2004", {-75.0f}, {39.75f}, {"S2"});
      EXPECT_EQ(test::read_file(dir.file("FES2004_S2_Amp.xyz")), earlier);
      continue;
    }
    const test::file_guard guard({dir.file("FES2004_S2_Amp.xyz")});
    stop([&] { read("FES2004", {-75.0f}, {39.75f}, {"S2"}); });
    EXPECT_TRUE(console_has({"ERROR: An output of the run would replace a file it did not write: "
                             "FES2004_S2_Amp.xyz",
                             "  It is named as an output by TIDAL_DATABASE_NAME and the file there is not a tidal "
                             "atlas side file of XUR"}))
        << console.out.str();
    EXPECT_TRUE(guard.unchanged());
  }
}

TEST_F(TidalAtlas, CornersUndefinedValuesAndTheEasternColumn) {
  auto amp = [](int i, int j) { return (i == 4 && j == 1) ? 999.0 : i == 1 ? 40.0 : 20.0; };
  auto pha = [](int i, int j) { return (i == 4 && j == 1) ? 999.0 : i % 2 == 0 ? 350.0 : 10.0; };
  dir.write("M2.legi", test::atlas_text(0.0, 0.0, 1.0, 11, 3, amp, pha, false));
  const tdb_values v =
      read("LEPROVOST", {1.0f, 1.5f, 3.5f, 9.5f, 10.25f}, {0.0f, 0.0f, 0.5f, 0.0f, 0.0f}, {"M2"});
  const double rad = 0.017453292;
  // On node (2, 1): its own value, cm to m.
  EXPECT_NEAR(v.amp(1, 1), 0.2f, 1e-6f);
  EXPECT_NEAR(v.phase(1, 1), 350.0f, 1e-3f);
  // Between 350 and 10 degrees: phase 0 (or 360, never 180), amplitude
  // 20 cos 10 deg.
  EXPECT_NEAR(v.amp(2, 1), 0.2 * std::cos(10 * rad), 1e-6);
  EXPECT_NEAR(std::fmod(v.phase(2, 1) + 180.0f, 360.0f), 180.0f, 1e-3f);
  EXPECT_EQ(v.found(2, 1), 1);
  // Centre of a cell with the undefined corner: the other three, each 1/3.
  const double c3 = 20 * (2 * std::cos(10 * rad) + std::cos(350 * rad)) / 3;
  const double s3 = 20 * (2 * std::sin(10 * rad) + std::sin(350 * rad)) / 3;
  EXPECT_NEAR(v.amp(3, 1), std::hypot(c3, s3) / 100.0, 1e-6);
  EXPECT_NEAR(v.phase(3, 1), std::atan2(s3, c3) / rad, 1e-3);
  // Column 10 to column 11, which is column 1 (40 cm at 10 degrees).
  const double c = 0.5 * 20 * std::cos(350 * rad) + 0.5 * 40 * std::cos(10 * rad);
  const double s = 0.5 * 20 * std::sin(350 * rad) + 0.5 * 40 * std::sin(10 * rad);
  EXPECT_NEAR(v.amp(4, 1), std::hypot(c, s) / 100.0, 1e-5);
  EXPECT_NEAR(v.phase(4, 1), std::atan2(s, c) / rad, 1e-3);
  // In the last column its eastern corners come from column 1.
  EXPECT_NEAR(v.amp(5, 1), 0.4f, 1e-6f);
  EXPECT_NEAR(v.phase(5, 1), 10.0f, 1e-3f);
}

// Rows of 37 columns: a block of 30 and one of the 6 columns left.
TEST_F(TidalAtlas, PartialLastBlockAndBuiltInLists) {
  auto amp = [](int i, int) { return 10.0 * i; };
  auto zero = [](int, int) { return 0.0; };
  for (const char* con : {"M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"}) {
    dir.write(std::string(con).substr(0, 3) + ".fes95.2", test::atlas_text(0.0, 0.0, 1.0, 37, 2, amp, zero, false));
  }
  const tdb_values v = read("FES95", {34.0f, 35.5f}, {0.0f, 0.5f});
  ASSERT_EQ(v.ncons, 8);
  EXPECT_EQ(v.con_name(6), "2N2");
  EXPECT_NEAR(v.amp(1, 8), 3.5f, 1e-5f);
  EXPECT_NEAR(v.amp(2, 8), 0.5f * 3.6f + 0.5f * 0.1f, 1e-5f);  // column 37 repeats column 1
}

TEST_F(TidalAtlas, StopsOnMissingFilesUndefinedValuesAndPointsOutside) {
  EXPECT_THROW(read("FES2004", {-75.0f}, {39.6f}, {"LDA2"}), fatal_stop);
  // Looked for from where the run is (the reader runs in the test's folder).
  EXPECT_TRUE(console_has({"ERROR: Could not find tidal database file: ./LDA_fes2004.asc",
                           "  No such file: " + dir.file("LDA_fes2004.asc") + " (named by TIDAL_DATABASE_NAME)"}));

  restart();
  dir.write("M2_fes2004.asc", test::atlas_text(280.0, 39.5, 0.25, 31, 3, [](int, int) { return 1.0; },
                                               [](int, int) { return 1.0; }, true, 999.0, 999.1));
  EXPECT_THROW(read("FES2004", {-75.0f}, {39.6f}, {"M2"}), fatal_stop);
  EXPECT_TRUE(console_has({" FATAL ERROR: UNDEFa <> UNDEFp"}));

  write_fes2004("K1", 10.0, 0.0);
  // The last two lie so far out that their grid index passes what an int
  // holds: refused all the same, without a conversion out of range.
  for (auto [x, y] : {std::pair{-60.0f, 39.6f}, {-75.0f, 40.1f}, {-75.0f, 39.4f}, {-3.0e38f, 39.6f},
                      {-75.0f, 3.0e38f}}) {
    restart();
    EXPECT_THROW(read("FES2004", {-75.0f, x}, {39.6f, y}, {"K1"}), fatal_stop);
    EXPECT_TRUE(has_line("Point outside the tidal atlas grid: ./K1_fes2004.asc"));
    EXPECT_TRUE(has_line("Point: 2"));
  }

  restart();
  EXPECT_THROW(read("FES99", {-75.0f}, {39.6f}), fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: Invalid Tidal Database Name FES99", "Press Enter to continue."}));
}

// A grid the constituent file cannot hold stops at its dimension line,
// naming the file, before the grid is sized; a file just large enough for
// its grid is read. The atlas file is left as it was.
TEST_F(TidalAtlas, DimensionsBeyondTheFileStopAtTheirLine) {
  const std::string head = "0 10\n0 2\n1 1\n";
  const std::string tail = "999 999\n1 2\n3 4\n";
  struct row {
    std::string dims, counts;
  };
  const std::vector<row> table = {
      {"100000 100000", "100000 columns by 100000 rows"},
      // 2147483647 columns: the count of values passes what an int holds.
      {"2147483647 2", "2147483647 columns by 2 rows"},
      // 10 columns by 2 rows are 36 values, 71 bytes at least.
      {"10 2", "10 columns by 2 rows"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.dims);
    restart();
    const std::string text = head + r.dims + "\n" + tail;
    dir.write("M2.legi", text);
    const test::file_guard guard({dir.file("M2.legi")});
    EXPECT_THROW(read("LEPROVOST", {0.5f}, {0.5f}, {"M2"}), fatal_stop);
    EXPECT_TRUE(console_has({"ERROR: Problem reading tidal database file: ./M2.legi",
                             "  " + r.counts + " cannot fit in its " + std::to_string(text.size()) + " bytes",
                             "  Line: 4"}))
        << console.out.str();
    EXPECT_TRUE(guard.unchanged());
  }
  restart();
  dir.write("M2.legi", head + "3 2\n999 999\n10 10\n0 0\n10 10\n0 0\n");
  const tdb_values v = read("LEPROVOST", {0.5f}, {0.5f}, {"M2"});
  EXPECT_NEAR(v.amp(1, 1), 0.1f, 1e-6f);
}
