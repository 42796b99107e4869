// The meteorological cards: every card and block through the card loop,
// the settings they store, and the stops of cards whose values are missing
// or unreadable.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "driver/card_reader.h"
#include "driver/flow_run_fixture.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "met/met_cards.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/test_support.h"

using namespace xur;

namespace {

// Fixture for feeding card text straight to met_cards, without the rest of the start-up. read()
// leaves the stored settings in run, where the tests look at them through m() and mp() or directly
// in the station list, and captured_run keeps the console text that the failing cards print.
struct MetCards : ::testing::Test, xur::test::captured_run {
  MetCards() : captured_run("metcards") {}
  // Defaults, then every card of `text` offered to the module as the card
  // loop offers it; returns the keywords it did not claim.
  std::vector<std::string> read(const std::string& text) {
    // Table tests call read() once per row on the same fixture, so every call begins from a
    // restarted run with the defaults set again. Without this a setting left by one row, such as a
    // wind field switched on, could make a later row pass or fail wrongly.
    restart();
    // The flow path ends in a slash because it is put in front of bare names as it stands. It also
    // serves as the expected wind_path when a WIND_CURVE block gives a station name and no path.
    run->files.flow_path = dir.path() + "/";
    run->files.params_file = dir.file("case_mp.h5");
    met_default(*run);
    card_stream cards;
    cards.open_text(text, "case.xrcards");
    std::vector<std::string> loose;
    // met_cards takes the lines of a block from this same stream, so the loop sees the begin line
    // and then whatever follows the end line. A block that gave up early would hand its remaining
    // lines back here, and those that are no cards of their own would end up in the returned list.
    while (cards.next_line()) {
      const std::string key = cards.keyword();
      if (key.empty() || key[0] == '!' || key[0] == '#') continue;
      if (!met_cards(*run, cards, key)) loose.push_back(key);
    }
    return loose;
  }
  const met_params& m() const { return run->met.settings; }
  const met_pres_vars& mp() const { return run->met.pressure; }
};

// Every one-line card and synonym, and every block, with the files of the
// dataset cards present.
const char* every_card =
    "WIND_OUT_TIMES_LIST 1\n"
    "WIND_REFERENCE_FRAME EULERIAN\nWIND_RELATIVE_VELOCITY LAGRANGIAN\n"
    "WIND_DRAG_COEFFICIENT 0.4\nWIND_DRAG_SCALE_FACTOR 1.0\n"
    "WIND_FACTOR 1.0\nWIND_VELOCITY_FACTOR 1.1\nANEMOMETER_HEIGHT 10 m\n"
    "AMBIENT_ATM_PRESSURE 1013\nAMBIENT_ATMOSPHERIC_PRESSURE 1013\nATMOSPHERIC_PRESSURE 1013\n"
    "AMB_ATM_PRESSURE 1013\nAMB_ATM_PRES 1012\n"
    "WIND_INPUT_CURVE wind.h5 Wind/Curve\nWIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys\n"
    "WIND_CURVE_BEGIN\n  ! a comment\n  WIND_FILE wind.h5 Wind/Curve\n  STATION_NAME st01\n  STATION_PATH stations/\n"
    "  WIND_REFERENCE_FRAME EULERIAN\n  WIND_RELATIVE_VELOCITY EULERIAN\n  WIND_DRAG_COEFFICIENT 0.4\n"
    "  WIND_DRAG_SCALE_FACTOR 1\n  WIND_FACTOR 1\n  WIND_VELOCITY_FACTOR 1\n  ANEMOMETER_HEIGHT 10\n"
    "  AMBIENT_ATM_PRESSURE 1013\n  AMBIENT_ATMOSPHERIC_PRESSURE 1013\n  ATMOSPHERIC_PRESSURE 1013\n"
    "  HORIZ_PROJ_BEGIN\n    HORIZONTAL_DATUM NAD83\n  HORIZ_PROJ_END\nWIND_CURVE_END\n"
    "ATM_PRESSURE_INPUT_CURVE pres.h5 Pres/Curve\nATM_PRESSURE_CURVE pres.h5 Pres/Curve\n"
    "PRESSURE_INPUT_CURVE pres.h5 Pres/Curve\nPRESSURE_CURVE pres.h5 Pres/Curve\n"
    "OCEANWEATHER_WIND_FILE ow.win\nOCEANWEATHER_PRES_FILE ow.pre\nOCEANWEATHER_PRESSURE_FILE ow.pre\n"
    "OCEANWEATHER_XY_FILE ow.xy\n"
    "OCEANWEATHER_BEGIN\n  WIND_FILE data/ow.win\n  PRESSURE_FILE data/ow.pre\n  PRES_FILE data/ow.pre\n"
    "  PRESS_FILE data/ow.pre\nOCEANWEATHER_END\n"
    "WIND_FLEET_FILE fleet.win\nWIND_PRESSURE_SINGLE_FILE single.dat\nWIND_PRESSURE_FLEET_FILE single.dat\n"
    "WIND_AND_PRESSURE_FILE single.dat\nSTRESS_PRESSURE_SINGLE_FILE stress.dat\n"
    "WIND_PRESSURE_XY_FILE grid.xy\nWIND_PRES_XY_FILE grid.xy\nWIND_PRESSURE_COORDINATES_FILE grid.xy\n"
    "WIND_PRESSURE_GRID_PARAM 61 81 40.0 -80.0 0.25 0.25\nWIND_GRID_PARAMETERS 61 81 40.0 -80.0 0.25 0.25\n"
    "STRESS_PRESSURE_GRID_PARAMETERS 61 81 40.0 -80.0 0.25 0.25\n"
    "WIND_PRESSURE_TIME_INCREMENT 3600\nWIND_TIME_INCREMENT 1 hrs\nSTRESS_PRESSURE_TIME_INCREMENT 3600 sec\n"
    "WIND_PRESSURE_SINGLE_BEGIN\n  FILE single.dat\n  WIND_PRESSURE_FILE single.dat\n"
    "  GRID_PARAM 61 81 40.0 -80.0 0.25 0.25\n  GRID_PARAMETERS 61 81 40.0 -80.0 0.25 0.25\n"
    "  TIME_INCREMENT 3600\n  XY_FILE grid.xy\n  COORDINATES_FILE grid.xy\n"
    "  UNDEFINED_VELOCITY -999\n  VELOCITY_UNDEFINED -999\n  DEFAULT_VELOCITY 0.5\n  VELOCITY_DEFAULT 0.5\n"
    "  UNDEFINED_PRESSURE -99\n  PRESSURE_UNDEFINED -99\n  DEFAULT_PRESSURE 101000\n  PRESSURE_DEFAULT 101000\n"
    "  OUTPUT_GRID_FILE grid_out.xyz\n"
    "  HORIZONTAL_PROJECTION_BEGIN\n    HORIZONTAL_DATUM NAD83\n    HORIZONTAL_COORDINATE_SYSTEM GEOGRAPHIC\n"
    "    HORIZONTAL_UNITS DEGREES\n  HORIZONTAL_PROJECTION_END\nWIND_PRESSURE_END\n"
    "WIND_PRESSURE_BEGIN\nWIND_PRESSURE_SINGLE_END\n"
    "MET_STATION_BEGIN\n  NAME st01\n  STATION_NAME st01\n  MET_FILE a.tsd\n  METEOROLOGICAL_FILE a.tsd\n"
    "  FILE a.tsd\n  WIND_DATASET a.tsd\n  WIND_DATA a.tsd\n  WIND_PATH stations/\n  PATH stations/\n"
    "  COORDINATES 100 200\n  WIND_FACTOR 1.2\n  WIND_VELOCITY_FACTOR 1.2\n  ANEMOMETER_HEIGHT 2 m\n"
    "  TIME_SMOOTH_ITER 1\n  SMOOTHING_ITERATIONS 2\n  TIME_SMOOTH_WIDTH 3\n  SMOOTHING_WIDTH 4\n"
    "  POWER_PARAMETER 2\nMET_STATION_END\n"
    "METEOROLOGICAL_STATION_BEGIN\n  WIND_INPUT_CURVE speed.xys dir.xys\n  WIND_CURVE speed.xys dir.xys\n"
    "  WIND_SPEED_CURVE st.h5 Station/Two\n  WIND_DIRECTION_CURVE dir.xys\n  LATITUDE_LONGITUDE 40 -75\n"
    "  LATITUDE 40\n  LONGITUDE -75\n"
    "  HORIZ_PROJ_BEGIN\n    HORIZONTAL_DATUM NAD83\n  HORIZ_PROJ_END\nMETEOROLOGICAL_STATION_END\n"
    "MET_STA_BEGIN\nMET_STA_END\n"
    "OUTPUT_WIND_PRESSURE_GRID ON\nOUTPUT_WIND_PRESSURE_GRID_FILE grid_out.xyz\n"
    "WIND_SPATIAL_SMOOTHING_ITERATIONS 2\nWIND_SPATIAL_SMOOTH_ITER 2\n"
    "ATM_PRESSURE_SPATIAL_SMOOTHING_ITERATIONS 3\nATM_PRES_SPATIAL_SMOOTHING_ITERATIONS 3\n"
    "ATM_PRES_SPATIAL_SMOOTH_ITER 3\n"
    "RAIN_EVAP_INPUT_CURVE re.xys\nPRECIP_EVAP_INPUT_CURVE re.xys\nRAIN_EVAP_CURVE re.xys\nPRECIP_EVAP_CURVE re.xys\n"
    "RAIN_INPUT_CURVE r.xys\nPRECIPITATION_INPUT_CURVE r.xys\nRAIN_CURVE r.xys\nPRECIPITATION_CURVE r.xys\n"
    "EVAP_INPUT_CURVE e.xys\nEVAPORATION_INPUT_CURVE e.xys\nEVAP_CURVE e.xys\nEVAPORATION_CURVE e.xys\n"
    "RAIN_VALUE 0.02\nRAIN 0.02\nRAIN_CONSTANT 0.02\nPRECIPITATION_CONSTANT 0.02\nPRECIPITATION_VALUE 0.02\n"
    "EVAPORATION_VALUE 0.01\nEVAPORATION 0.01\nEVAPORATION_CONSTANT 0.01\n";

}  // namespace

// The whole set through the program's own card loop: nothing is reported
// as not found, and the second station block leaves the first one alone.
struct MetCardLoop : xur::test::flow_run_fixture {};

// Runs the concatenated list through flow_startup instead of MetCards::read, then checks what the
// repeated synonyms left behind. Where several cards write one field the last one counts, so the
// expected values depend on the order of the lines in every_card.
TEST_F(MetCardLoop, EveryCardAndBlockIsClaimed) {
  // Both files are empty. The stop expected below is the one for the station file a.tsd, so
  // nothing here depends on what these two hold.
  for (const char* f : {"wind.h5", "pres.h5"}) dir.write(f, "");
  cards("HYDRO_TIMESTEP 60\n" + std::string(every_card) + "END_PARAMETERS\n");
  // The cards name files that are not there: the whole card loop runs, and
  // the meteorological set-up after it stops at the first station's file,
  // having put the flow path in front of its name.
  EXPECT_THROW(flow_startup(*run), fatal_stop);
  EXPECT_TRUE(console_has({"Initializing Modules"}));
  EXPECT_TRUE(console_has({"ERROR: Could not Find Meteorological File:", dir.file("a.tsd")}));
  // The search text is in lower case and starts with a space, so the expected "Could not Find"
  // error does not match it. Only a card reported as " not found" fails here, and the offending
  // line is printed.
  for (const std::string& l : lines()) EXPECT_EQ(l.find(" not found"), std::string::npos) << l;
  // The three records come from MET_STATION_BEGIN, METEOROLOGICAL_STATION_BEGIN and the empty
  // MET_STA_BEGIN block: even a block without values adds a station. The check is an ASSERT
  // because the lines below index stations 1 and 2, counting from 1.
  ASSERT_EQ(run->met.settings.nstations, 3);
  const met_station& s1 = run->met.stations.stations(1);
  EXPECT_EQ(s1.name, "st01");
  EXPECT_EQ(s1.file, dir.file("a.tsd"));
  EXPECT_EQ(s1.path, "stations/");
  EXPECT_EQ(s1.x, 100.0f);
  EXPECT_EQ(s1.y, 200.0f);
  // The first block places its station by COORDINATES alone, so the latitude still has the value
  // of a station that was given none. The second block's LATITUDE 40 must not reach it.
  EXPECT_EQ(s1.lat, -999.0f);
  EXPECT_FLOAT_EQ(s1.station_wind_factor, 1.2f);
  EXPECT_EQ(s1.anem_height, 2.0f);
  // Two synonyms write each smoothing field: TIME_SMOOTH_ITER 1 is followed by
  // SMOOTHING_ITERATIONS 2, and TIME_SMOOTH_WIDTH 3 by SMOOTHING_WIDTH 4. The later values, 2 and
  // 4, remain.
  EXPECT_EQ(s1.smooth_iter, 2);
  EXPECT_EQ(s1.smooth_width, 4);
  EXPECT_EQ(s1.power, 2.0f);
  const met_station& s2 = run->met.stations.stations(2);
  // WIND_SPEED_CURVE st.h5 Station/Two replaces the speed.xys and dir.xys pair of the earlier
  // cards, then WIND_DIRECTION_CURVE writes dir.xys over the dataset path. The file name has no
  // flow path in front, unlike the first station's, because the set-up stopped before it got this
  // far.
  EXPECT_EQ(s2.file, "st.h5");
  EXPECT_EQ(s2.path, "dir.xys");
  EXPECT_EQ(s2.lat, 40.0f);
  EXPECT_EQ(s2.lon, -75.0f);
  EXPECT_EQ(s2.x, -75.0f);  // placed by the set-up before it stopped (a LOCAL grid takes the degrees as they are)
  // The number comes from WIND_OUT_TIMES_LIST 1, which is stored with the output groups and not in
  // the meteorological settings.
  EXPECT_EQ(run->output.groups(group_met).list_number, 1);
  EXPECT_TRUE(run->met.settings.wind_grid_output);
  EXPECT_EQ(run->met.settings.wind_grid_file, "grid_out.xyz");
}

// An empty card text makes read() return right after met_default, so the values checked here are
// the plain defaults that the other tests build on, among them the drag factor 0.4 and the anchor
// pressure of 101325 Pa.
TEST_F(MetCards, DefaultsLeaveEverySourceOff) {
  EXPECT_TRUE(read("").empty());
  EXPECT_FALSE(m().wind_curve_on || m().wind_field_on || m().pres_curve_on || m().met_stations_on);
  EXPECT_FALSE(mp().pres_field_on || mp().precip_evap_on);
  EXPECT_EQ(m().ref_frame, frame_eulerian);
  EXPECT_EQ(m().drag_coef_factor, 0.4f);
  EXPECT_EQ(m().ambient_pressure, 101325.0f);
  EXPECT_EQ(mp().pres_smooth_iter, 5);
  EXPECT_EQ(m().met_proj.hsystem, proj_code::local_system);
  EXPECT_EQ(m().wind_grid_file, "wind_grid.xyz");
}

// Each row pairs a card text with a condition on the settings afterwards. The condition receives
// the whole fixture so that it can reach the station records and the flow path as well as m() and
// mp().
TEST_F(MetCards, CardsStoreTheirSettings) {
  struct row {
    const char* cards;
    std::function<bool(const MetCards&)> holds;
  };
  // Units and scaling behind the expected numbers: a scale factor of 1.5 multiplies the default
  // drag factor 0.4 to 0.6, while WIND_DRAG_COEFFICIENT replaces the product outright. An ambient
  // pressure without a unit is in millibar, so 1013 becomes 101300 Pa, and the same pressure given
  // with "Pa" is kept. A time increment without a unit is in seconds and is stored in hours, so
  // 3600 becomes 1.
  const std::vector<row> rows = {
      {"WIND_REFERENCE_FRAME LAGRANGIAN", [](const MetCards& t) { return t.m().ref_frame == frame_lagrangian; }},
      {"WIND_REFERENCE_FRAME LAGRANGIAN\nWIND_REFERENCE_FRAME EULER",
       [](const MetCards& t) { return t.m().ref_frame == frame_eulerian; }},
      {"WIND_RELATIVE_VELOCITY LAGRANGIAN\nWIND_RELATIVE_VELOCITY EULERIAN",
       [](const MetCards& t) { return t.m().ref_frame == frame_eulerian; }},
      {"WIND_DRAG_SCALE_FACTOR 1.5", [](const MetCards& t) { return t.m().drag_coef_factor == 0.4f * 1.5f; }},
      {"WIND_DRAG_SCALE_FACTOR 1.5\nWIND_DRAG_COEFFICIENT 0.45",
       [](const MetCards& t) { return t.m().drag_coef_factor == 0.45f; }},
      {"AMBIENT_ATM_PRESSURE 1013", [](const MetCards& t) { return t.m().ambient_pressure == 101300.0f; }},
      {"AMBIENT_ATM_PRESSURE 101300 Pa", [](const MetCards& t) { return t.m().ambient_pressure == 101300.0f; }},
      {"WIND_PRESSURE_TIME_INCREMENT 3600", [](const MetCards& t) { return t.m().met_time_increment == 1.0f; }},
      {"OCEANWEATHER_PRES_FILE ow.pre\nWIND_FLEET_FILE fleet.win",
       [](const MetCards& t) {
         // The fleet card comes after an Oceanweather pressure card and must switch the pressure
         // field off again, since the last field card decides both the type and which fields are
         // on.
         return t.m().wind_field_type == field_fleet && !t.mp().pres_field_on && t.m().wind_field_on &&
                t.m().wind_file == "fleet.win";
       }},
      {"STRESS_PRESSURE_SINGLE_FILE s.dat",
       [](const MetCards& t) { return t.m().wind_field_type == field_stress_single && t.mp().pres_field_on; }},
      {"MET_STATION_BEGIN\nPOWER_PARAMETER 0.5\nMET_STATION_END\nMET_STA_BEGIN\nPOWER_PARAMETER 8\nMET_STA_END",
       [](const MetCards& t) {
         // The power parameter is held between 1 and 5: the 0.5 of the first station is raised to
         // 1 and the 8 of the second is lowered to 5. The smoothing counts further down are held
         // between 0 and 100 in the same way, so -3 gives 0 and 250 gives 100.
         return t.run->met.stations.stations(1).power == 1.0f && t.run->met.stations.stations(2).power == 5.0f;
       }},
      {"MET_STATION_BEGIN\nSMOOTHING_WIDTH 3\nMET_STATION_END",
       [](const MetCards& t) { return t.run->met.stations.stations(1).smooth_width == 3; }},
      {"WIND_SPATIAL_SMOOTH_ITER -3\nATM_PRES_SPATIAL_SMOOTH_ITER 250",
       [](const MetCards& t) { return t.mp().wind_smooth_iter == 0 && t.mp().pres_smooth_iter == 100; }},
      {"WIND_SPATIAL_SMOOTH_ITER 250\nATM_PRES_SPATIAL_SMOOTH_ITER -3",
       [](const MetCards& t) { return t.mp().wind_smooth_iter == 100 && t.mp().pres_smooth_iter == 0; }},
      {"WIND_CURVE_BEGIN\nSTATION_NAME st01\nWIND_CURVE_END",
       [](const MetCards& t) {
         // With STATION_NAME and no STATION_PATH, the name goes into wind_file and the path falls
         // back to the flow path. The next row shows that a given path takes precedence.
         return t.m().wind_curve_on && t.m().wind_file == "st01" && t.m().wind_path == t.run->files.flow_path;
       }},
      {"WIND_CURVE_BEGIN\n# a comment\n\nSTATION_NAME st01\n  ! another\nSTATION_PATH /met/\nWIND_CURVE_END",
       [](const MetCards& t) { return t.m().wind_path == "/met/"; }},
      // An Oceanweather block without a projection replaces an earlier one.
      {"WIND_CURVE_BEGIN\nHORIZ_PROJ_BEGIN\nHORIZONTAL_DATUM NAD27\nCOORDINATE_SYSTEM UTM\nZONE 18\n"
       "HORIZ_PROJ_END\nWIND_CURVE_END\nOCEANWEATHER_BEGIN\nWIND_FILE /ow/storm.win\nOCEANWEATHER_END",
       [](const MetCards& t) {
         // The first block sets NAD27, UTM and zone 18. The Oceanweather block must reset every
         // part of the record, the zone included, to geographic NAD83 in degrees. Its path /ow/ is
         // the directory part of /ow/storm.win.
         const proj_record& p = t.m().met_proj;
         return p.hdatum == proj_code::nad83 && p.hsystem == proj_code::geographic && p.hzone == 0 &&
                p.hunits == proj_code::degrees && t.m().wind_path == "/ow/" && t.m().wind_field_on;
       }},
      {"OCEANWEATHER_BEGIN\nHORIZ_PROJ_BEGIN\nHORIZONTAL_DATUM NAD83\nCOORDINATE_SYSTEM UTM\nZONE 18\n"
       "HORIZ_PROJ_END\nOCEANWEATHER_END",
       [](const MetCards& t) { return t.m().met_proj.hsystem == proj_code::utm && t.m().met_proj.hzone == 18; }},
      {"MET_STATION_BEGIN\nLATITUDE 40\nMET_STATION_END",
       [](const MetCards& t) {
         // A latitude on its own is enough to turn the meteorological projection from the default
         // local system to geographic degrees, although the block holds no projection of its own.
         return t.m().met_proj.hsystem == proj_code::geographic && t.m().met_proj.hunits == proj_code::degrees &&
                t.run->met.stations.stations(1).lat == 40.0f;
       }},
      {"RAIN_INPUT_CURVE rain.xys",
       [](const MetCards& t) {
         // Naming a curve file switches precipitation and evaporation on but leaves both constant
         // rates at zero.
         return t.mp().precip_evap_on && t.mp().precip_rate == 0.0f && t.mp().evap_rate == 0.0f &&
                t.mp().precip_curve == "rain.xys";
       }},
      {"RAIN_VALUE 0.02\nEVAPORATION 0.01 m/hr",
       [](const MetCards& t) {
         return t.mp().precip_evap_on && t.mp().precip_rate == 0.02f && std::fabs(t.mp().evap_rate - 0.01f) < 1e-7f;
       }},
      {"WIND_SPEED_CURVE w.h5 Wind/Speed",
       [](const MetCards& t) { return t.m().wind_file == "w.h5" && t.m().wind_path == "Wind/Speed"; }},
      {"WIND_SPEED_CURVE speed.xys\nWIND_DIRECTION_CURVE dir.xys",
       [](const MetCards& t) {
         // The two fields have a double use: for an .h5 file they hold the file and the dataset
         // path, as in the row above, and for a pair of .xys files they hold the speed file and
         // the direction file.
         return t.m().wind_curve_on && t.m().wind_file == "speed.xys" && t.m().wind_path == "dir.xys";
       }},
      // Every single-file value keyword up to its end line: nothing goes back
      // to the loop, however many lines the block holds.
      {"WIND_PRESSURE_BEGIN\n! a comment\nFILE s.dat\nGRID_PARAMETERS 61 81 40.0 -80.0 0.25 0.5\n"
       "TIME_INCREMENT 1800 sec\nXY_FILE g.xy\nUNDEFINED_VELOCITY -1\nDEFAULT_VELOCITY 2\nUNDEFINED_PRESSURE -2\n"
       "DEFAULT_PRESSURE 100500\nOUTPUT_GRID_FILE out.xyz\nWIND_PRESSURE_END",
       [](const MetCards& t) {
         // The grid parameters are read as ny, nx, top y, left x, dy, dx. The row uses different
         // counts and spacings, 61 and 81, 0.25 and 0.5, so that swapping the two directions would
         // show. The increment of 1800 s is stored as 0.5 h.
         const met_params& m = t.m();
         return m.wind_field_type == field_single && m.wind_field_on && t.mp().pres_field_on &&
                m.wind_file == "s.dat" && m.wind_grid_ny == 61 && m.wind_grid_nx == 81 && m.wind_grid_ytop == 40.0f &&
                m.wind_grid_xleft == -80.0f && m.wind_grid_dy == 0.25f && m.wind_grid_dx == 0.5f &&
                m.met_time_increment == 0.5f && m.wind_xy_file_on && m.wind_xy_file == "g.xy" &&
                m.undef_velocity == -1.0f && m.default_velocity == 2.0f && t.mp().undef_pressure == -2.0f &&
                t.mp().default_pressure == 100500.0f && m.wind_grid_output && m.wind_grid_file == "out.xyz";
       }},
  };
  // The checks are EXPECTs, so a failing row does not hide the ones after it, and the trace prints
  // the card text of the row that failed.
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    EXPECT_TRUE(read(r.cards).empty());
    EXPECT_TRUE(r.holds(*this));
  }
}

TEST_F(MetCards, SecondStationBlockAddsARecordAndKeepsTheFirst) {
  read("MET_STATION_BEGIN\nNAME one\nCOORDINATES 1 2\nMET_STATION_END\n"
       "MET_STATION_BEGIN\nNAME two\nCOORDINATES 3 4\nANEMOMETER_HEIGHT 2\nMET_STATION_END\n");
  ASSERT_EQ(run->met.stations.stations.size(), 2);
  EXPECT_EQ(m().nstations, 2);
  EXPECT_TRUE(m().met_stations_on);
  const met_station& a = run->met.stations.stations(1);
  EXPECT_EQ(a.name, "one");
  EXPECT_EQ(a.x, 1.0f);
  EXPECT_EQ(a.y, 2.0f);
  // The first block has no ANEMOMETER_HEIGHT, so it keeps the default of 10 m. The 2 m of the
  // second block belongs to that record alone.
  EXPECT_EQ(a.anem_height, 10.0f);
  EXPECT_EQ(run->met.stations.stations(2).name, "two");
  EXPECT_EQ(run->met.stations.stations(2).anem_height, 2.0f);
}

TEST_F(MetCards, CurveFileCardsWarnThatOnlyTheRatesAct) {
  read("PRECIP_EVAP_CURVE storm.xys\n");
  EXPECT_TRUE(console_has({"", "WARNING: Precipitation and evaporation curve files are not read: storm.xys",
                           "  Only the constant precipitation and evaporation rates act on the water level"}));
  // The name is still stored although the file is not read, so the card is accepted with a warning
  // and the run goes on.
  EXPECT_EQ(mp().precip_evap_curve, "storm.xys");
}

// A value missing from the card's line or one that cannot be read stops
// the run naming the card; the next line is never taken as a value.
TEST_F(MetCards, MissingOrBadValuesStop) {
  struct row {
    const char* cards;
    const char* line;
    const char* why;
  };
  // A value counts as missing when the line ends too soon and as invalid when a word is there but
  // is no number: three of six grid parameters are missing values, while the "x" in a full set of
  // six is invalid. Inside a block the stop quotes the value's own line, not the begin line.
  // WIND_SPEED_CURVE needs a second word for an .h5 file, whereas speed.xys is accepted alone.
  const row rows[] = {
      {"ANEMOMETER_HEIGHT\nWIND_FACTOR 2", "ANEMOMETER_HEIGHT", "  Missing Card Value"},
      {"WIND_FACTOR abc", "WIND_FACTOR abc", "  Invalid Card Value"},
      {"MET_STATION_BEGIN\nCOORDINATES 100\nMET_STATION_END", "COORDINATES 100", "  Missing Card Value"},
      {"WIND_GRID_PARAMETERS 61 81 40.0", "WIND_GRID_PARAMETERS 61 81 40.0", "  Missing Card Value"},
      {"WIND_GRID_PARAMETERS 61 81 40.0 -80 x 1", "WIND_GRID_PARAMETERS 61 81 40.0 -80 x 1", "  Invalid Card Value"},
      {"WIND_OUT_TIMES_LIST", "WIND_OUT_TIMES_LIST", "  Missing Card Value"},
      {"MET_STATION_BEGIN\nWIND_INPUT_CURVE speed.xys\nMET_STATION_END", "WIND_INPUT_CURVE speed.xys",
       "  Missing Card Value"},
      {"WIND_SPEED_CURVE w.h5", "WIND_SPEED_CURVE w.h5", "  Missing Card Value"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    EXPECT_THROW(read(r.cards), fatal_stop);
    EXPECT_TRUE(console_has({"", std::string("ERROR: Invalid Card Specification:"), r.line, r.why}));
  }
}

// The text ends after a comment line, so the block reader skips the comment and then runs out of
// lines. The message must name the end keyword that goes with the begin keyword as written, for
// example MET_STA_END for MET_STA_BEGIN, even where another synonym would also close the block.
TEST_F(MetCards, BlockWithoutItsEndStopsNamingTheBegin) {
  const std::pair<std::string, std::string> blocks[] = {{"WIND_CURVE_BEGIN", "WIND_CURVE_END"},
                                                        {"OCEANWEATHER_BEGIN", "OCEANWEATHER_END"},
                                                        {"WIND_PRESSURE_SINGLE_BEGIN", "WIND_PRESSURE_SINGLE_END"},
                                                        {"MET_STA_BEGIN", "MET_STA_END"}};
  for (const auto& [begin, end] : blocks) {
    SCOPED_TRACE(begin);
    EXPECT_THROW(read(begin + "\n! comment\n"), fatal_stop);
    EXPECT_TRUE(console_has({"", "ERROR: Block not closed: " + begin, "  The card file ends before " + end}));
  }
}

// A line of a block that is none of the block's keywords stops the run,
// naming the block by its begin line as written, the line, and the nearest
// keywords of the block (the wind-curve block knows the wind settings too,
// but not the two short synonyms of the ambient pressure). A projection
// block inside reads to its own end line.
TEST_F(MetCards, UnknownKeywordOfABlockStops) {
  struct row {
    const char* cards;
    std::vector<std::string> lines;
  };
  const row rows[] = {
      {"WIND_CURVE_BEGIN\nSTATION_NAME st01\nWIND_SPEED 5\nWIND_CURVE_END",
       {"ERROR: Unknown keyword in a WIND_CURVE_BEGIN block: WIND_SPEED", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: WIND_FILE"}},
      {"WIND_CURVE_BEGIN\nWIND_FACTOR 1.1\nAMB_ATM_PRES 1012\nWIND_CURVE_END",
       {"ERROR: Unknown keyword in a WIND_CURVE_BEGIN block: AMB_ATM_PRES", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: AMBIENT_ATM_PRESSURE"}},
      {"OCEANWEATHER_BEGIN\nWIND_FILE a.win\nOCEANWEATHER_ED\nWIND_FACTOR 2\n",
       {"ERROR: Unknown keyword in a OCEANWEATHER_BEGIN block: OCEANWEATHER_ED", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: OCEANWEATHER_END"}},
      {"WIND_PRESSURE_BEGIN\n! grid\nFILE s.dat\nGRID_PARAMS 61 81 40.0 -80.0 0.25 0.5\nWIND_PRESSURE_END",
       {"ERROR: Unknown keyword in a WIND_PRESSURE_BEGIN block: GRID_PARAMS", "  Line 4 of case.xrcards",
        "  Nearest keyword of the block: GRID_PARAM"}},
      {"METEOROLOGICAL_STATION_BEGIN\nNAME st01\n\nCOORDINATE 1 2\nMETEOROLOGICAL_STATION_END",
       {"ERROR: Unknown keyword in a METEOROLOGICAL_STATION_BEGIN block: COORDINATE", "  Line 4 of case.xrcards",
        "  Nearest keyword of the block: COORDINATES"}},
      {"MET_STA_BEGIN\nHORIZ_PROJ_BEGIN\nHORIZONTAL_DATUM NAD83\nMET_STA_END\n",
       {"ERROR: Unknown keyword in a HORIZ_PROJ_BEGIN block: MET_STA_END", "  Line 4 of case.xrcards",
        "  Nearest keyword of the block: SYSTEM"}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.cards);
    EXPECT_THROW(read(r.cards), fatal_stop);
    // The stop prints an empty line before its message, so the expected sequence starts with one
    // and the row's own lines follow.
    std::vector<std::string> expected = {""};
    expected.insert(expected.end(), r.lines.begin(), r.lines.end());
    EXPECT_TRUE(console_has(expected)) << console.out.str();
  }
}

// The program stops with status 1 on a bad meteorological card.
TEST(MetCardProgram, BadValueEndsTheRunWithStatusOne) {
  // The tests above see a stop as a fatal_stop exception. This one runs the built program as a
  // separate process, to check that the same stop becomes an exit status and that its message
  // reaches the output.
  xur::test::scratch_dir dir("metprog");
  // make_grid supplies the grid cards that come first, so the unreadable WIND_FACTOR is the one
  // bad value this test adds to the card file.
  dir.write("case.xrcards", xur::test::make_grid(dir) + "WIND_FACTOR abc\nEND_PARAMETERS\n");
  const auto r = xur::test::run_program({xur::test::program_path(), "case.xrcards"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("ERROR: Invalid Card Specification:"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("  Invalid Card Value"), std::string::npos) << r.output;
}
