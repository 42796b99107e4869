// Grid defaults, grid cards with the projection blocks, and the grid
// summary, on card files held in memory.

#include "grid/grid_cards.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "frame/card_values.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"

namespace {

using namespace xur::proj_code;
using xur::model_run;

// Feeds card text held in memory to the grid module and checks what it leaves behind: settings,
// file names, keywords handed back and printed lines. A grid_run starts from fixed paths and
// grid_default(); read() then plays the card loop, passing the stream along so that a projection
// block can read its own lines. expect_stop() does the same with text that must end in a
// fatal_stop. The print tests call grid_print() on a record set by cards or directly. Each case
// gets a fresh grid_run, so no setting carries over.
struct grid_run : xur::test::captured_run {
  // Keywords for which grid_cards() returned false, in file order. Lines inside a projection block
  // do not show up here, because the begin card reads them itself.
  std::vector<std::string> unclaimed;

  // The paths matter to the results: a file name without a directory gets flow_path in front, so
  // mesh.2DM becomes /data/bay/mesh.2DM, and a latitude card that gives no file falls back on
  // params_file.
  grid_run() : xur::test::captured_run("gridcards") {
    run->files.flow_path = "/data/bay/";
    run->files.params_file = "/data/bay/case_mp.h5";
    run->files.grid_file = "/data/bay/case_grid.h5";
    xur::grid_default(*run);
  }

  // Offers each card to the grid module as the card loop does; keeps the
  // keywords it does not claim.
  void read(const std::string& text) {
    xur::card_stream cards;
    cards.open_text(text, "case.xrcards");
    while (cards.next_line()) {
      const std::string keyword = cards.keyword();
      if (keyword.empty()) continue;
      // Leaves before the card is offered, so END_PARAMETERS itself never appears in unclaimed.
      if (keyword == "END_PARAMETERS") break;
      // The module gets the stream as well as the keyword: it takes values from the current line,
      // and a begin card moves the stream past its end line, where next_line() goes on.
      if (!xur::grid_cards(*run, cards, keyword)) unclaimed.push_back(keyword);
    }
  }
};

// The cards stop the run with exactly these lines (between the blank line
// before an error and the prompt after it).
void expect_stop(const std::string& cards, const std::vector<std::string>& lines) {
  grid_run r;
  EXPECT_THROW(r.read(cards), xur::fatal_stop);
  std::vector<std::string> expected = {""};
  expected.insert(expected.end(), lines.begin(), lines.end());
  expected.push_back("   Press Enter to continue.");
  // Comparing the whole console output also shows that cards accepted before the faulty one, such
  // as GRID_ANGLE 30, print nothing.
  EXPECT_EQ(r.lines(), expected);
}

TEST(GridDefault, StartValues) {
  grid_run r;
  const xur::grid_settings& s = r.run->grid;
  const xur::grid_geometry& g = r.run->geometry;
  EXPECT_EQ(s.grid_type, 0);
  EXPECT_EQ(s.grid_angle, 0.0f);
  EXPECT_EQ(s.grid_proj.hdatum, local_datum);
  EXPECT_EQ(s.grid_proj.hsystem, local_system);
  EXPECT_EQ(s.grid_proj.hunits, meters);
  EXPECT_EQ(s.grid_proj.vdatum, 9);
  EXPECT_EQ(s.grid_proj.vunits, 2);
  // Entry k is the face across the cell from face k, with north 1, east 2, south 3 and west 4:
  // north gives 3, and south gives 1 again.
  EXPECT_EQ(s.face_opposite.vec(), (std::vector<int>{3, 4, 1, 2}));
  // Plus for north and east, minus for south and west, in the same face order.
  EXPECT_EQ(s.face_sign.vec(), (std::vector<xur::real>{1, 1, -1, -1}));
  EXPECT_EQ(std::vector<int>({g.ncellsfull, g.ncells, g.ncellsD, g.nnodes, g.ncellsimple, g.ncelljoint, g.ncellpoly}),
            std::vector<int>(7, 0));
  EXPECT_EQ(g.nfacemax, 4);
  EXPECT_EQ(g.nfaceaxis, 2);
  EXPECT_EQ(g.ncellmax, 4);
  EXPECT_TRUE(g.cell2cell.empty());
  EXPECT_TRUE(g.zb.empty());
}

TEST(GridCards, CardsSetTheSettings) {
  struct card_case {
    const char* cards;
    std::function<void(const model_run&)> check;
  };
  // An angle is stored as 360 minus the card value in degrees: 30 gives 330, 0 gives 360 and not
  // 0, and 1.5707963 rad, which is 90 degrees, gives 270. Lengths with a unit are turned into
  // metres, so 2 km is 2000 and 100 ft is 100 * 0.3048 = 30.48.
  const card_case cases[] = {
      {"GRID_ANGLE 30", [](const model_run& r) { EXPECT_EQ(r.grid.grid_angle, 330.0f); }},
      {"GRID_ANGLE 0", [](const model_run& r) { EXPECT_EQ(r.grid.grid_angle, 360.0f); }},
      {"GRID_ANGLE 1.5707963 rad", [](const model_run& r) { EXPECT_NEAR(r.grid.grid_angle, 270.0f, 1e-3); }},
      {"GRID_ORIGIN_X 2 km\nGRID_ORIGIN_Y 100 ft",
       [](const model_run& r) {
         EXPECT_EQ(r.grid.x_origin, 2000.0f);
         EXPECT_NEAR(r.grid.y_origin, 30.48f, 1e-4);
       }},
      {"AVERAGE_LATITUDE 30", [](const model_run& r) { EXPECT_EQ(r.grid.avg_lat, 30.0f); }},
      {"LATITUDE_AVERAGE -2.5 ! south", [](const model_run& r) { EXPECT_EQ(r.grid.avg_lat, -2.5f); }},
      {"AVERAGE_LONGITUDE 5",
       [](const model_run& r) {
         // The longitude card is claimed, but its 5 must not land in the latitude or the origin.
         EXPECT_EQ(r.grid.avg_lat, 0.0f);
         EXPECT_EQ(r.grid.x_origin, 0.0f);
       }},
      {"GRID_MODIFICATION_NUMBER 7", [](const model_run& r) { EXPECT_EQ(r.grid.grid_mod_number, 7); }},
      {"GRID_FILE mesh.2DM",
       [](const model_run& r) {
         // The name keeps its capitals, and the extension is recognised in capitals too. The next
         // case, x.2dmx, shows that a character after .2dm does not prevent grid type 2.
         EXPECT_EQ(r.files.grid_file, "/data/bay/mesh.2DM");
         EXPECT_EQ(r.grid.grid_type, 2);
       }},
      {"GRID_FILE x.2dmx", [](const model_run& r) { EXPECT_EQ(r.grid.grid_type, 2); }},
      {"GRID_FILE sub/bay_grid.h5",
       [](const model_run& r) {
         // A name that already has a directory part, even a relative one, stays as written;
         // flow_path is not added.
         EXPECT_EQ(r.files.grid_file, "sub/bay_grid.h5");
         EXPECT_EQ(r.grid.grid_type, 0);
       }},
      {"GRID_FILE \"my grid.h5\"", [](const model_run& r) { EXPECT_EQ(r.files.grid_file, "/data/bay/my grid.h5"); }},
      {"TELESCOPING bay.tel", [](const model_run& r) { EXPECT_EQ(r.files.telescoping_file, "/data/bay/bay.tel"); }},
      {"TELESCOPING_FILE /srv/t/bay.tel",
       [](const model_run& r) { EXPECT_EQ(r.files.telescoping_file, "/srv/t/bay.tel"); }},
      {"BATHYMETRY_DATASET other.h5 Datasets/Depth",
       [](const model_run& r) { EXPECT_EQ(r.grid.depth_dataset_path, "Datasets/Depth"); }},
      {"GRID_CELL_TYPES Grid/CellTypes", [](const model_run& r) { EXPECT_EQ(r.grid.cell_types_path, "Grid/CellTypes"); }},
      {"CELL_LATITUDES Datasets/Lat\nCELL_LONGITUDES Datasets/Lon",
       [](const model_run& r) {
         // With one value the card names the dataset path alone, and the file is params_file.
         // BATHYMETRY_DATASET differs: it stops the run when the second value is missing.
         EXPECT_EQ(r.grid.cell_lat_file, "/data/bay/case_mp.h5");
         EXPECT_EQ(r.grid.cell_lat_path, "Datasets/Lat");
         EXPECT_EQ(r.grid.cell_lon_path, "Datasets/Lon");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    grid_run r;
    r.read(c.cards);
    // A keyword the module does not know is handed back without a stop, so a misspelt card would
    // otherwise go unnoticed when its check happens to match the defaults.
    EXPECT_TRUE(r.unclaimed.empty());
    c.check(*r.run);
    EXPECT_TRUE(r.lines().empty());
  }
}

// Keywords are compared with their case, so grid_angle is not GRID_ANGLE. DATUM and an end line
// mean something only inside a block; outside one they are handed back and leave the record alone.
TEST(GridCards, LeavesOtherCardsToTheNextModule) {
  grid_run r;
  r.read("HYDRO_TIMESTEP 60\ngrid_angle 30\nDATUM NAD83\nHORIZONTAL_PROJECTION_END\n");
  EXPECT_EQ(r.unclaimed,
            (std::vector<std::string>{"HYDRO_TIMESTEP", "grid_angle", "DATUM", "HORIZONTAL_PROJECTION_END"}));
  EXPECT_EQ(r.run->grid.grid_proj.hdatum, local_datum);
}

TEST(GridCards, ProjectionBlocks) {
  struct block_case {
    const char* what;
    const char* cards;
    xur::proj_record want;
    std::vector<std::string> unclaimed;
  };
  // Sets the horizontal fields alone. The vertical ones keep the initial values of proj_record,
  // which must therefore agree with what grid_default() stores, because the loop compares all
  // seven fields.
  const auto horiz = [](int datum, int system, int zone, int units) {
    xur::proj_record p;
    p.hdatum = datum;
    p.hsystem = system;
    p.hzone = zone;
    p.hunits = units;
    return p;
  };
  // NAVD88 is code 7 and US_FEET code 3 here. The vertical table keeps US feet as a unit of its
  // own, whereas the horizontal one stores US_FEET as feet.
  xur::proj_record vertical;
  vertical.vdatum = 7;
  vertical.vunits = 3;
  vertical.voffset = 1.5f;
  const block_case cases[] = {
      {"the usual block",
       "HORIZONTAL_PROJECTION_BEGIN\n  DATUM NAD83\n  SYSTEM UTM\n  ZONE 17\n  UNITS METERS\nHORIZONTAL_PROJECTION_END\n"
       "GRID_ANGLE 30\n",
       horiz(nad83, utm, 17, meters),
       {}},
      {"synonyms, comments and a blank line",
       "HORIZ_PROJ_BEGIN\n# comment\nCOORDINATE_DATUM NAD27\nCOORD_SYSTEM STATE_PLANE\nCOORDINATE_ZONE 101\n"
       "  ! comment\n\nHORIZONTAL_UNITS FEET\nHORIZ_PROJ_END\n",
       horiz(nad27, state_plane, 101, feet),
       {}},
      {"five datum characters compared", "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83X\nHORIZONTAL_PROJECTION_END\n",
       horiz(nad83, local_system, 0, meters),
       {}},
      {"every name of the datum, system and unit tables",
       "HORIZONTAL_PROJECTION_BEGIN\nDATUM LOCAL\nSYSTEM SPACE_OBLIQUE_MERCATOR\nUNITS SECONDS\n"
       "HORIZONTAL_PROJECTION_END\nHORIZ_PROJ_BEGIN\nDATUM NAD27\nSYSTEM LOCAL\nUNITS RADIANS\nHORIZ_PROJ_END\n",
       horiz(nad27, local_system, 0, radians),
       {}},
      {"US feet are feet", "HORIZONTAL_PROJECTION_BEGIN\nUNITS US_FEET\nHORIZONTAL_PROJECTION_END\n",
       horiz(local_datum, local_system, 0, feet),
       {}},
      {"international feet are feet", "HORIZONTAL_PROJECTION_BEGIN\nUNITS INTL_FEET\nHORIZONTAL_PROJECTION_END\n",
       horiz(local_datum, local_system, 0, feet),
       {}},
      {"geographic in degrees", "HORIZONTAL_PROJECTION_BEGIN\nSYSTEM GEOGRAPHIC\nUNITS DEGREES\nHORIZ_PROJ_END\n",
       horiz(local_datum, geographic, 0, degrees),
       {}},
      {"ten lines (a blank one does not count) and the end line after them",
       "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\n! 2\n! 3\n\n! 4\n! 5\n! 6\n! 7\n! 8\n! 9\nSYSTEM UTM\n"
       "HORIZONTAL_PROJECTION_END\nGRID_ANGLE 30\n",
       horiz(nad83, utm, 0, meters),
       {}},
      {"vertical block",
       "VERTICAL_PROJECTION_BEGIN\nDATUM NAVD88\nUNITS US_FEET\nOFFSET 1.5\nVERTICAL_PROJECTION_END\n"
       "VERT_PROJ_BEGIN\nVERTICAL_UNITS US_FEET\nVERT_PROJ_END\n",
       vertical,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid_run r;
    r.read(c.cards);
    const xur::proj_record& p = r.run->grid.grid_proj;
    EXPECT_EQ(p.hdatum, c.want.hdatum);
    EXPECT_EQ(p.hsystem, c.want.hsystem);
    EXPECT_EQ(p.hzone, c.want.hzone);
    EXPECT_EQ(p.hunits, c.want.hunits);
    EXPECT_EQ(p.vdatum, c.want.vdatum);
    EXPECT_EQ(p.vunits, c.want.vunits);
    EXPECT_EQ(p.voffset, c.want.voffset);
    // An end line that the block left unread would come back through read() and show up here.
    EXPECT_EQ(r.unclaimed, c.unclaimed);
    EXPECT_TRUE(r.lines().empty());
  }
}

TEST(GridCards, BadCardsStopTheRun) {
  struct stop_case {
    const char* cards;
    std::vector<std::string> lines;  // between the blank line and the wait
  };
  // A value has to stand on the line of its keyword: ZONE with 17 on the next line counts as
  // missing. ZONE 0 is treated like no zone at all. A second begin line of the same kind inside a
  // block has its own message, whether spelt long or short. MSLX is refused although NAD83X passes
  // in a horizontal block, since the extra letter counts here.
  const stop_case cases[] = {
      {"VERTICAL_PROJECTION_BEGIN\nDATUM MSLX\n",
       {"ERROR: Invalid Input Vertical Coordinate Datum:", "MSLX", "  Line 2 of case.xrcards",
        "  Nearest names: MSL"}},
      {"VERTICAL_PROJECTION_BEGIN\nUNITS YARDS\n",
       {"ERROR: Invalid Input Vertical Coordinate Units:", "YARDS", "  Line 2 of case.xrcards",
        "  Nearest names: FEET, METERS"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nSYSTEM STATE_PLANE\nHORIZONTAL_PROJECTION_END\nGRID_ANGLE 30\n",
       {"ERROR: Invalid horizontal projection specified", "  Zone must be specified for State Plane Coordinate System"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nSYSTEM STATE_PLANE\nZONE 0\nHORIZONTAL_PROJECTION_END\n",
       {"ERROR: Invalid horizontal projection specified", "  Zone must be specified for State Plane Coordinate System"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nHORIZ_PROJ_BEGIN\n",
       {"ERROR: Found a horizontal projection block within another", "  horizontal projection block"}},
      {"VERT_PROJ_BEGIN\nVERTICAL_PROJECTION_BEGIN\n",
       {"ERROR: Found a vertical projection block within another", "  vertical projection block"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nZONE\n17\n",
       {"ERROR: Invalid Card Specification:", "ZONE", "  Missing Card Value"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nZONE seventeen\n",
       {"ERROR: Invalid Card Specification:", "ZONE seventeen", "  Invalid Card Value"}},
      {"HORIZONTAL_PROJECTION_BEGIN\nDATUM\n", {"ERROR: Invalid Card Specification:", "DATUM", "  Missing Card Value"}},
      {"GRID_ANGLE\n30\n", {"ERROR: Invalid Card Specification:", "GRID_ANGLE", "  Missing Card Value"}},
      {"GRID_FILE\n", {"ERROR: Invalid Card Specification:", "GRID_FILE", "  Missing Card Value"}},
      {"BATHYMETRY_DATASET grid.h5\n",
       {"ERROR: Invalid Card Specification:", "BATHYMETRY_DATASET grid.h5", "  Missing Card Value"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    expect_stop(c.cards, c.lines);
  }
}

// A projection block uses every line it holds or stops the run: a keyword
// that is none of the block's, a word that names nothing in its table, a
// block without its end line within its ten lines or before the end of the
// file. The block is named by its begin keyword as the file writes it.
TEST(GridCards, ProjectionBlocksRefuseWhatTheyCannotUse) {
  struct stop_case {
    const char* what;
    const char* cards;
    std::vector<std::string> lines;  // between the blank line and the wait
  };
  const stop_case cases[] = {
      {"unknown keyword", "GRID_ANGLE 30\nHORIZ_PROJ_BEGIN\nDATUM NAD83\nPROJECTION_NAME x\nHORIZ_PROJ_END\n",
       {"ERROR: Unknown keyword in a HORIZ_PROJ_BEGIN block: PROJECTION_NAME", "  Line 4 of case.xrcards",
        "  Nearest keyword of the block: COORDINATE_ZONE, ZONE"}},
      {"misspelt end line",
       "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nHORIZONTAL_PROJECTION_EDN\nGRID_ANGLE 30\n",
       {"ERROR: Unknown keyword in a HORIZONTAL_PROJECTION_BEGIN block: HORIZONTAL_PROJECTION_EDN",
        "  Line 3 of case.xrcards", "  Nearest keyword of the block: HORIZONTAL_PROJECTION_END"}},
      {"a horizontal keyword in a vertical block", "VERT_PROJ_BEGIN\nZONE 17\nVERT_PROJ_END\n",
       {"ERROR: Unknown keyword in a VERT_PROJ_BEGIN block: ZONE", "  Line 2 of case.xrcards",
        "  Nearest keyword of the block: DATUM, UNITS, OFFSET"}},
      {"a vertical block in a horizontal one",
       "HORIZONTAL_PROJECTION_BEGIN\nVERTICAL_PROJECTION_BEGIN\nDATUM MSL\nVERTICAL_PROJECTION_END\n"
       "HORIZONTAL_PROJECTION_END\n",
       {"ERROR: Unknown keyword in a HORIZONTAL_PROJECTION_BEGIN block: VERTICAL_PROJECTION_BEGIN",
        "  Line 2 of case.xrcards", "  Nearest keyword of the block: HORIZONTAL_PROJECTION_END"}},
      {"ten lines and then another",
       "HORIZ_PROJ_BEGIN\nDATUM NAD83\n! 2\n! 3\n\n! 4\n! 5\n! 6\n! 7\n! 8\n! 9\nSYSTEM UTM\nGRID_ANGLE 30\n"
       "HORIZ_PROJ_END\n",
       {"ERROR: HORIZ_PROJ_BEGIN block without HORIZ_PROJ_END in its 10 lines",
        "  The block begins on line 1 of case.xrcards", "  Line 13 of case.xrcards is past the limit",
        "  Its lines count, comments included; blank lines do not"}},
      {"ten vertical lines and a comment",
       "GRID_ANGLE 30\nVERTICAL_PROJECTION_BEGIN\nDATUM MSL\nUNITS METERS\nOFFSET 1\n! 4\n! 5\n! 6\n! 7\n! 8\n! 9\n"
       "! 10\n! 11\nVERTICAL_PROJECTION_END\n",
       {"ERROR: VERTICAL_PROJECTION_BEGIN block without VERTICAL_PROJECTION_END in its 10 lines",
        "  The block begins on line 2 of case.xrcards", "  Line 13 of case.xrcards is past the limit",
        "  Its lines count, comments included; blank lines do not"}},
      {"end of the file inside the block", "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nSYSTEM UTM\n! end\n\n",
       {"ERROR: Block not closed: HORIZONTAL_PROJECTION_BEGIN", "  The card file ends before HORIZONTAL_PROJECTION_END",
        "  The block begins on line 1 of case.xrcards",
        "  End the block with HORIZONTAL_PROJECTION_END after its last line"}},
      {"a datum the table does not hold", "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD8\nHORIZONTAL_PROJECTION_END\n",
       {"ERROR: Unknown horizontal datum: NAD8", "  Line 2 of case.xrcards", "  Nearest names: NAD83"}},
      {"a system written in small letters", "HORIZ_PROJ_BEGIN\nCOORDINATE_SYSTEM utm\nHORIZ_PROJ_END\n",
       {"ERROR: Unknown horizontal coordinate system: utm", "  Line 2 of case.xrcards", "  Nearest names: UTM"}},
      {"a system name misspelt", "HORIZ_PROJ_BEGIN\nSYSTEM STATEPLANE\nZONE 101\nHORIZ_PROJ_END\n",
       {"ERROR: Unknown horizontal coordinate system: STATEPLANE", "  Line 2 of case.xrcards",
        "  Nearest names: STATE_PLANE"}},
      {"units the table does not hold", "HORIZ_PROJ_BEGIN\nHORIZONTAL_UNITS METRES\nHORIZ_PROJ_END\n",
       {"ERROR: Unknown horizontal units: METRES", "  Line 2 of case.xrcards", "  Nearest names: METERS"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_stop(c.cards, c.lines);
  }
}

const char* const usual_cards =
    "GRID_ANGLE 30\nGRID_ORIGIN_X 500000\nGRID_ORIGIN_Y 3300000\nAVERAGE_LATITUDE 30\n"
    "HORIZONTAL_PROJECTION_BEGIN\nDATUM NAD83\nSYSTEM UTM\nZONE 17\nUNITS METERS\nHORIZONTAL_PROJECTION_END\n";

TEST(GridPrint, SummaryToConsoleThenDiagnosticFile) {
  grid_run r;
  r.read(usual_cards);
  xur::grid_print(*r.run);
  // The grid file is the constructor's, shown without its directory. The orientation is the stored
  // angle, 360 - 30 = 330, not the card value. No cells have been built, so both counts are 0, and
  // the depth label stands without a path because no card gave one.
  const std::vector<std::string> expected = {
      "",
      "Grid",
      "  Grid File:                    case_grid.h5",
      "  Depth Dataset:",
      "  Orientation:                  330.000 deg",
      "  x-Origin:                       500000.000 m",
      "  y-Origin:                      3300000.000 m",
      "  Average Latitude:             30.00 deg",
      "  Total cells:                       0",
      "  Active cells:                      0",
      "  Telescoping:                  OFF",
      "  Horizontal Projection",
      "    Coordinate System:          UTM",
      "    Datum:                      NAD83",
      "    Zone:                         17",
      "    Units:                      METERS",
  };
  EXPECT_EQ(r.lines(), expected);
  EXPECT_EQ(xur::test::read_lines(r.run->diag.diag_file), expected);
}

TEST(GridPrint, LinesFollowTheGridKindAndTheSettings) {
  struct print_case {
    const char* what;
    std::function<void(model_run&)> set;
    std::vector<std::string> present, absent;
  };
  // Angles 0 and 360 turn the grid alike but print differently: a missing card leaves 0.000, while
  // GRID_ANGLE 0 stores 360.
  const print_case cases[] = {
      {"no GRID_ANGLE card", [](model_run&) {}, {"  Orientation:                    0.000 deg"}, {}},
      {"GRID_ANGLE 0", [](model_run& r) { r.grid.grid_angle = 360.0f; }, {"  Orientation:                  360.000 deg"},
       {}},
      // A value too wide for its field shows in the E form; the zone, a
      // whole number, keeps its asterisks.
      {"too wide for the fields",
       [](model_run& r) {
         // With three decimals this takes 15 characters, 10000000000.000, against 11 for the
         // y-origin in the test above.
         r.grid.x_origin = 1.0e10f;
         // The system has to change as well: a local one prints no zone line, and the asterisks
         // would not be seen. The five digits of 12345 do not fit the zone's four places.
         r.grid.grid_proj.hsystem = utm;
         r.grid.grid_proj.hzone = 12345;
       },
       {"  x-Origin:                        1.000E+10 m", "    Zone:                       ****"},
       {}},
      {"unstructured mesh",
       [](model_run& r) {
         r.grid.grid_type = 2;
         r.files.grid_file = "/data/bay/mesh.2dm";
       },
       {"  Grid File:                    mesh.2dm", "  Telescoping:                  OFF"},
       {"  Depth Dataset:", "  Orientation:                    0.000 deg"}},
      {"telescoping grid",
       [](model_run& r) {
         // Type 1 adds the two cell counts, taken from ncellsimple and ncelljoint. They are set
         // directly because no grid is read in these tests.
         r.grid.grid_type = 1;
         r.geometry.ncellsimple = 120;
         r.geometry.ncelljoint = 8;
       },
       {"  Telescoping:                  ON", "  Regular cells:" + std::string(18, ' ') + "120", "  Joint cells:" + std::string(22, ' ') + "8"},
       // Its depths come from its own file, not from a dataset.
       {"  Telescoping:                  OFF", "  Depth Dataset:"}},
      {"local system has no datum or zone", [](model_run&) {},
       {"    Coordinate System:          LOCAL", "    Units:                      METERS"},
       {"    Datum:                      LOCAL", "    Zone:                          0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid_run r;
    c.set(*r.run);
    xur::grid_print(*r.run);
    const auto lines = r.lines();
    for (const auto& l : c.present) EXPECT_NE(std::find(lines.begin(), lines.end(), l), lines.end()) << l;
    // An absent line is absent whatever follows its label.
    for (const auto& l : c.absent) {
      // rfind from position 0 can match at the start of the line only, so this is a prefix test,
      // and a label followed by a value is caught as well.
      EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [&](const std::string& x) { return x.rfind(l, 0) == 0; }))
          << l;
    }
  }
}

}  // namespace
