// The sediment boundary and source records built at start-up, from model
// data files written by h5py: the flux and water-level boundaries of a
// 5 x 3 grid of 100 m cells (west string cells 1, 6, 11 with outward face 4,
// east string 5, 10, 15 with face 2) and the groups the sediment cards name.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "run/model_run.h"
#include "sediment/transport/inflow/inflow_fixture.h"

using namespace xur;

namespace {

// Cells count along x first, so the 15 cells end at the east side of the last row. Cell 8 is the
// middle one and lies on neither string, and 16 is the first number off the grid; the cases below
// rely on both.
const std::vector<std::string> grid = {"ni=5", "nj=3", "dx=100", "dy=100", "depth=const:5"};
const std::string one_size = "CONSTANT_GRAIN_SIZE 0.2\n";
// The first number on each of the two cards is the count of values that follow it.
const std::string three_sizes = "MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n";
const std::string west_flux =
    "BOUNDARY_BEGIN\nCELLSTRING bnd.h5 Strings/West\nFLUX_BEGIN\nFLUX_CONSTANT 10 m^3/s\nFLUX_END\nBOUNDARY_END\n";
const std::string east_wse =
    "BOUNDARY_BEGIN\nCELLSTRING bnd.h5 Strings/East\nWSE_BEGIN\nWSE_CONSTANT 0.0\nWSE_END\nBOUNDARY_END\n";

// The tests with a table of rows run them all on one fixture object, so each row calls SetUp again
// before it writes its files and cards.
struct SedBndRead : test::inflow_fixture {
  // The boundary file with `west` and `east` as further properties of the
  // two strings' groups, then `more` python lines; the boundary blocks
  // (water level first, so that the records' order is the lists' order)
  // and the sediment cards `sed`.
  bool start_case(const std::string& west, const std::string& east, const std::string& more,
                  const std::string& sed) {
    // gtest has already called this once for the test; the repeat gives every further row its own
    // start.
    SetUp();
    // `west` and `east` are pasted into the argument list of grp straight after Cells, which is
    // why a non-empty one must begin with a comma.
    if (!h5("f = nolu_file('bnd.h5')\ngrp(f, 'Strings/West', Cells=[1, 6, 11]" + west +
            ")\ngrp(f, 'Strings/East', Cells=[5, 10, 15]" + east + ")\nf.close()\n" + more)) {
      // The caller's ASSERT_TRUE turns this into a failure and ends the test.
      return false;
    }
    start(grid, sed + east_wse + west_flux);
    return true;
  }
  std::vector<int> ints(const array1<int>& a) { return a.vec(); }
  // Series of size class k over the record's times; both indices of values start at 1. A total
  // series is read as column 1.
  std::vector<float> column(const sed_bnd_record& r, int k) {
    std::vector<float> v;
    for (int m = 1; m <= r.ntimes; ++m) v.push_back(r.values(m, k));
    return v;
  }
};

// Written with decimal points on purpose: grp stores a list of integers as int32, and integer
// Sed_Times stop the run, as a case further down shows. A single decimal in a list is enough,
// since numpy then makes the whole array floating point.
const std::string series = ", Sed_Times=[0.0, 10.0, 20.0], Sediment=[2.0, 4.0, 4.0]";

TEST_F(SedBndRead, RecordsFromBoundariesAndCards) {
  // h5 merely returns false without python3 and h5py, which would fail the ASSERT_TRUE in the
  // loop, so the skip has to come first.
  if (!test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  using check = std::function<void(SedBndRead&)>;
  struct row {
    const char* what;
    std::string west, east, more, sed;
    // The checks capture nothing and receive the fixture as an argument, so they read the run that
    // start_case has just built.
    check expect;
  };
  // The table is built before start_case calls SetUp, yet one row already contains a path from
  // dir.file. That path is right only as long as SetUp leaves dir at the same place.
  const row rows[] = {
      {"no card and no Sed_Times", "", "", "", one_size,
       [](SedBndRead& t) {
         // Both strings exist as flow boundaries here, but without Sed_Times neither of them
         // yields a sediment record.
         EXPECT_EQ(t.in().nsedbnd, 0);
         EXPECT_EQ(t.in().nsedflux, 0);
         EXPECT_EQ(t.in().nsedsrc, 0);
       }},
      {"a flux boundary with a total series", series, "", "", one_size,
       [](SedBndRead& t) {
         // Must hold before record 1 is taken, so it is an ASSERT and leaves the check at once.
         ASSERT_EQ(t.in().nsedbnd, 1);
         const sed_bnd_record& r = t.in().sed_bnd_records(1);
         EXPECT_EQ(r.form, form_flux_total);
         EXPECT_EQ(t.ints(r.bcells), (std::vector<int>{1, 6, 11}));
         EXPECT_EQ(t.ints(r.bfaces), (std::vector<int>{4, 4, 4}));
         EXPECT_EQ(r.times.vec(), (std::vector<float>{0.0f, 10.0f, 20.0f}));
         EXPECT_EQ(t.column(r, 1), (std::vector<float>{2.0f, 4.0f, 4.0f}));
         EXPECT_EQ(r.itime, 0);
         // The string has three cells, yet the first extent is 1, so it does not count cells. The
         // second extent is 3 in the next case, which has three size classes.
         EXPECT_EQ(t.in().qsedbnd.size1(), 1);
       }},
      {"a total beside the per-class series", series + ", Sediment_1=[1, 1, 1.0], Sediment_2=[1.0, 1, 1]", "", "",
       three_sizes,
       [](SedBndRead& t) {
         // The total takes precedence over the class series. Sediment_3 is absent although there
         // are three classes, and this is no error while a usable total exists; without the total
         // the same gap stops the run.
         ASSERT_EQ(t.in().nsedbnd, 1);
         EXPECT_EQ(t.in().sed_bnd_records(1).form, form_flux_total);
         EXPECT_EQ(t.in().qsedbnd.size2(), 3);
       }},
      {"a total shorter than the times needs the classes",
       ", Sed_Times=[0.0, 1.0], Sediment=[5.0], Sediment_1=[1.0, 3.0]", "", "", one_size,
       [](SedBndRead& t) {
         // One total value cannot serve two times, so the reader falls back on Sediment_1 and its
         // values 1 and 3.
         ASSERT_EQ(t.in().nsedbnd, 1);
         EXPECT_EQ(t.in().sed_bnd_records(1).form, form_flux_classes);
         EXPECT_EQ(t.column(t.in().sed_bnd_records(1), 1), (std::vector<float>{1.0f, 3.0f}));
       }},
      {"per-class series, classes in order of diameter",
       ", Sed_Times=[0.0, 1.0], Sediment_1=[1.0, 1.0], Sediment_2=[2.0, 2.0], Sediment_3=[3.0, 3.0]", "", "",
       "MULTIPLE_GRAIN_SIZES 3 0.5 0.1 0.2\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 1 1 1\n",
       [](SedBndRead& t) {
         ASSERT_EQ(t.in().nsedbnd, 1);
         const sed_bnd_record& r = t.in().sed_bnd_records(1);
         EXPECT_EQ(r.form, form_flux_classes);
         // Column k must hold the value k, so Sediment_1 goes to the finest class although the
         // card lists 0.5 first. Matching by card order instead would put Sediment_1 on the 0.5 mm
         // class, which is the third by diameter.
         for (int k = 1; k <= 3; ++k) EXPECT_EQ(t.column(r, k), (std::vector<float>(2, static_cast<float>(k))));
       }},
      {"a flux and a water-level boundary: the flux one first", series,
       ", Sed_Times=[0.0, 1.0], Sediment=[7.0, 7.0]", "", one_size,
       [](SedBndRead& t) {
         // A water-level boundary with Sed_Times counts as a flux record too. East comes second
         // although its block stands first in the cards.
         ASSERT_EQ(t.in().nsedflux, 2);
         EXPECT_EQ(t.ints(t.in().sed_bnd_records(1).bcells), (std::vector<int>{1, 6, 11}));
         EXPECT_EQ(t.ints(t.in().sed_bnd_records(2).bcells), (std::vector<int>{5, 10, 15}));
         EXPECT_EQ(t.ints(t.in().sed_bnd_records(2).bfaces), (std::vector<int>{2, 2, 2}));
         EXPECT_EQ(t.column(t.in().sed_bnd_records(2), 1), (std::vector<float>{7.0f, 7.0f}));
       }},
      {"cards before boundaries, each from its own file, faces from the strings", series, "",
       "a = nolu_file('a.h5')\ngrp(a, 'Sed/Up', Cells=[11, 6], Sed_Times=[0.0, 1.0], Sediment=[1.0, 1.0])\n"
       "a.close()\nimport os\nos.makedirs('sub')\nb = nolu_file('sub/b.h5')\n"
       "grp(b, 'Sed/Up', Cells=[15], Sed_Times=[0.0, 1.0], Sediment=[5.0, 5.0])\nb.close()\n",
       one_size + "SEDIMENT_FLUX_CELLSTRING a.h5 Sed/Up\nSEDIMENT_FLUX_CELLSTRING " + dir.file("sub/b.h5") +
           " Sed/Up\n",
       [](SedBndRead& t) {
         // Two records from the cards, then the west boundary with its own series; the east string
         // has no Sed_Times and adds none.
         ASSERT_EQ(t.in().nsedflux, 3);
         const sed_bnd_record& a = t.in().sed_bnd_records(1);
         const sed_bnd_record& b = t.in().sed_bnd_records(2);
         // The order of the group's own list is kept, not that of the string.
         EXPECT_EQ(t.ints(a.bcells), (std::vector<int>{11, 6}));
         // The groups give no faces. Cells 11 and 6 lie on the west string and get its face 4, and
         // cell 15 of the other file lies on the east string and gets face 2.
         EXPECT_EQ(t.ints(a.bfaces), (std::vector<int>{4, 4}));
         EXPECT_EQ(t.column(a, 1), (std::vector<float>{1.0f, 1.0f}));
         EXPECT_EQ(t.ints(b.bfaces), (std::vector<int>{2}));
         // Both files use the group path Sed/Up, so the values 5 here and 1 above show that each
         // card read its own file.
         EXPECT_EQ(t.column(b, 1), (std::vector<float>{5.0f, 5.0f}));
         EXPECT_EQ(t.ints(t.in().sed_bnd_records(3).bcells), (std::vector<int>{1, 6, 11}));
       }},
      {"an empty file word reads the parameter file; a source is kept and named", "", "",
       "p = nolu_file('case_mp.h5')\ngrp(p, 'Src', Cells=[8], Sed_Times=[0.0], Sediment=[3.0])\np.close()\n",
       one_size + "SEDIMENT_SOURCE_CELLSTRING \"\" Src\n",
       [](SedBndRead& t) {
         ASSERT_EQ(t.in().nsedbnd, 1);
         // nsedbnd counts sources and fluxes together, while nsedflux and nsedsrc split them: 1 =
         // 0 + 1.
         EXPECT_EQ(t.in().nsedflux, 0);
         EXPECT_EQ(t.in().nsedsrc, 1);
         const sed_bnd_record& r = t.in().sed_bnd_records(1);
         EXPECT_EQ(r.form, form_source_total);
         // Cell 8 lies on no boundary string. A source may use it, whereas a flux card naming the
         // same cell stops the run.
         EXPECT_EQ(t.ints(r.bcells), (std::vector<int>{8}));
         // start sets params_file to case_mp.h5, so this is the file the record has to name.
         EXPECT_EQ(r.file, t.dir.file("case_mp.h5"));
         EXPECT_TRUE(t.console_has({"WARNING: Sediment sources are read but not applied",
                                    "  File: " + t.dir.file("case_mp.h5") + "  Group: Src"}))
             << t.console.out.str();
       }},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(start_case(r.west, r.east, r.more, r.sed));
    // A failed ASSERT inside a check returns from that check only, so the remaining rows still
    // run.
    r.expect(*this);
  }
}

TEST_F(SedBndRead, IncompleteInputsStopNamingFileGroupAndItem) {
  if (!test::have_python_h5py()) GTEST_SKIP() << "no python3 with h5py";
  struct row {
    const char* what;
    std::string west, more, sed;
    // Lines expected on the console, with bare file names that the loop below completes.
    std::vector<std::string> stop;
  };
  // A complete group, used where only the group name on the card is wrong, so that nothing else
  // can cause the stop.
  const std::string good = "grp(g, 'S', Cells=[1], Sed_Times=[0.0, 1.0], Sediment=[1.0, 1.0])\n";
  const std::string card = "SEDIMENT_FLUX_CELLSTRING s.h5 S\n";
  // Each row spoils one item and leaves the rest valid, so the message can be tied to it. With
  // Cells=[1, 16], for instance, cell 1 is acceptable and the message must name 16; with times
  // 0.0, 0.0 it is the second, counted from 1, that fails to increase.
  const row rows[] = {
      {"a missing class series", ", Sed_Times=[0.0, 1.0], Sediment_1=[1.0, 1.0], Sediment_2=[1.0, 1.0]", "",
       three_sizes,
       {"ERROR: Invalid input format for sediment boundary condition", "  File: bnd.h5", "  Group: Strings/West",
        "  Property: Sediment_3"}},
      {"a source missing its class series", "", "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[7], Sed_Times=[0.0])\n",
       one_size + "SEDIMENT_SOURCE_CELLSTRING s.h5 S\n",
       {"ERROR: Invalid input format for sediment source", "  File: s.h5", "  Group: S", "  Property: Sediment_1"}},
      {"a card file that does not exist", "", "", one_size + "SEDIMENT_FLUX_CELLSTRING none.h5 S\n",
       {"ERROR: Could not find sediment boundary flux file: none.h5"}},
      {"a card file that is no model data file", "", "open('s.h5', 'w').write('text')\n", one_size + card,
       {"ERROR: Could not open sediment boundary flux file: s.h5", "  It is not a model data file"}},
      {"a card group that is missing", "", "g = nolu_file('s.h5')\n" + good,
       one_size + "SEDIMENT_FLUX_CELLSTRING s.h5 T\n",
       {"ERROR: Could not find the sediment boundary flux group", "  File: s.h5", "  Group: T"}},
      {"a card group without times", "", "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[1], Sediment=[1.0])\n",
       one_size + card, {"ERROR: The sediment boundary flux group has no Sed_Times", "  File: s.h5", "  Group: S"}},
      {"times of integers", "",
       "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[1], Sed_Times=[0, 1], Sediment=[1.0, 1.0])\n",
       one_size + card,
       {"ERROR: Could not read Sed_Times of a sediment boundary flux group", "  File: s.h5", "  Group: S"}},
      {"times that do not increase", "",
       "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[1], Sed_Times=[0.0, 0.0], Sediment=[1.0, 1.0])\n", one_size + card,
       {"ERROR: Sed_Times of a sediment boundary flux group must increase", "  File: s.h5", "  Group: S",
        "  Time 2"}},
      {"a card group without cells", "", "g = nolu_file('s.h5')\ngrp(g, 'S', Sed_Times=[0.0], Sediment=[1.0])\n",
       one_size + card, {"ERROR: The sediment boundary flux group has no Cells", "  File: s.h5", "  Group: S"}},
      {"an empty cell list", "", "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=np.zeros(0, 'i4'), Sed_Times=[0.0], "
       "Sediment=[1.0])\n", one_size + card,
       {"ERROR: The sediment boundary flux group lists no cells", "  File: s.h5", "  Group: S"}},
      {"a cell off the grid", "",
       "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[1, 16], Sed_Times=[0.0], Sediment=[1.0])\n",
       one_size + card,
       {"ERROR: Sediment cell outside the grid's cells 1 to 15", "  File: s.h5", "  Group: S", "  Cell: 16"}},
      {"a flux cell on no boundary string", "",
       "g = nolu_file('s.h5')\ngrp(g, 'S', Cells=[1, 8], Sed_Times=[0.0], Sediment=[1.0])\n", one_size + card,
       {"ERROR: Sediment cell on no boundary string", "  File: s.h5", "  Group: S", "  Cell: 8"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    // Writes the same two strings as start_case, but leaves out the start, which has to run inside
    // EXPECT_THROW.
    ASSERT_TRUE(h5("f = nolu_file('bnd.h5')\ngrp(f, 'Strings/West', Cells=[1, 6, 11]" + r.west +
                   ")\ngrp(f, 'Strings/East', Cells=[5, 10, 15])\nf.close()\n" + r.more));
    // Names as the messages give them: relative to the case folder.
    std::vector<std::string> stop = r.stop;
    for (std::string& l : stop) {
      for (const char* name : {"bnd.h5", "s.h5", "none.h5"}) {
        const std::string bare = std::string(name);
        const std::size_t at = l.rfind(bare);
        // The name must end the line and either begin it or follow a space, so the tail of a
        // longer word is left alone. For "  File: s.h5" the name is found at 8, 8 + 4 is the
        // line's length and position 7 is a space, so it becomes "  File: " and the full path.
        if (at != std::string::npos && at + bare.size() == l.size() && (at == 0 || l[at - 1] == ' ')) {
          l = l.substr(0, at) + dir.file(bare);
          break;
        }
      }
    }
    EXPECT_THROW(start(grid, r.sed + east_wse + west_flux), fatal_stop);
    // Read after the exception was caught, so the lines must have been written before it was
    // thrown.
    EXPECT_TRUE(console_has(stop)) << console.out.str();
  }
}

// The program itself: a stop ends it with status 1 once its input ends.
TEST_F(SedBndRead, ProgramStopsWithStatusOne) {
  SetUp();
  // A text file in place of a model data file, so this test needs neither python3 nor h5py and has
  // no skip.
  dir.write("strings.bid", "1\n3\n1 6 11\n");
  cards(grid, "HYDRO_TIMESTEP 60\nCALC_SEDIMENT_TRANSPORT ON\n" + one_size +
                  "SEDIMENT_FLUX_CELLSTRING none.h5 S\nBOUNDARY_BEGIN\nCELLSTRING strings.bid 1\nFLUX_BEGIN\n"
                  "FLUX_CONSTANT 10 m^3/s\nFLUX_END\nBOUNDARY_END\nEND_PARAMETERS\n");
  const auto r = test::run_program({test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  // Only the fixed part of the message is compared, leaving open how the program writes the path
  // after it.
  EXPECT_NE(r.output.find("ERROR: Could not find sediment boundary flux file: "), std::string::npos) << r.output;
}

}  // namespace
