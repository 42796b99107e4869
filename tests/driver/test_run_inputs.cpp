// The run's list of inputs: every file the cards make the run read is on
// it, so that no output of the run may replace one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "driver/run_inputs.h"
#include "frame/diag.h"
#include "frame/input_files.h"
#include "run/model_run.h"
#include "support/captured_run.h"
#include "support/diag_capture.h"

using namespace xur;

namespace {

struct RunInputs : ::testing::Test, test::captured_run {
  RunInputs() : captured_run("runinputs") {}
  void SetUp() override {
    restart();
    run->files.flow_path = dir.path() + "/";
    run->files.card_file = dir.file("case.xrcards");
    run->hotstart.cold_start = true;
  }
  // The card that lists `path`, or "" when no input is that file.
  std::string card_of(const std::string& path) const {
    const input_file* in = find_input_file(run->files.inputs, path);
    return in == nullptr ? "" : in->card;
  }
};

}  // namespace

// The tidal databases and atlases of the tidal-database boundaries: an
// ADCIRC database's mesh and constants, and one atlas file per constituent
// taken (those listed, else the atlas's own list). Before, none was an
// input, and a wind grid file named ec2001.tdb replaced the database.
TEST_F(RunInputs, TidalDatabasesAndAtlasFiles) {
  bnd_lists& b = run->bnd;
  b.tdb_wse_bnd.resize(2);
  b.ntdb_wse = 2;
  b.tdb_wse_bnd(1).db_name = "EC2001";
  b.tdb_wse_bnd(1).db_path = dir.path() + "/ec/";
  b.tdb_wse_bnd(2).db_name = "LEPROVOST";
  b.tdb_wse_bnd(2).db_path = dir.path() + "/lp/";
  b.tdb_wse_bnd(2).nlisted = 2;
  b.tdb_wse_bnd(2).listed_names = std::make_shared<array1<std::string>>(2);
  (*b.tdb_wse_bnd(2).listed_names)(1) = "M2";
  (*b.tdb_wse_bnd(2).listed_names)(2) = "K1";
  b.tdb_wse_vel_bnd.resize(1);
  b.ntdb_wse_vel = 1;
  b.tdb_wse_vel_bnd(1).db_name = "ENPAC2003";
  b.tdb_wse_vel_bnd(1).db_path = "";
  list_run_inputs(*run);

  for (const std::string& file : {dir.path() + "/ec/ec2001.grd", dir.path() + "/ec/ec2001.tdb",
                                  dir.path() + "/lp/M2.legi", dir.path() + "/lp/K1.legi", std::string("enpac2003.grd"),
                                  std::string("enpac2003.tdb")}) {
    EXPECT_EQ(card_of(file), "TIDAL_DATABASE_NAME") << file;
  }
  EXPECT_EQ(card_of(dir.path() + "/lp/S2.legi"), "");  // not asked for

  // The atlases' own lists when none is given.
  run->bnd.tdb_wse_bnd(2).nlisted = 0;
  run->bnd.tdb_wse_bnd(1).db_name = "FES95";
  list_run_inputs(*run);
  for (const char* con : {"M2", "S2", "N2", "K1", "O1", "2N2", "Q1", "K2"}) {
    EXPECT_EQ(card_of(dir.path() + "/ec/" + con + ".fes95.2"), "TIDAL_DATABASE_NAME") << con;
  }
  for (const char* con : {"M2", "S2", "NU2", "MU2", "2N2", "L2"}) {
    EXPECT_EQ(card_of(dir.path() + "/lp/" + con + ".legi"), "TIDAL_DATABASE_NAME") << con;
  }

  // An output over one of them stops the run with both cards.
  EXPECT_THROW(refuse_output_over_input(run->diag, run->files.inputs, "OUTPUT_WIND_PRESSURE_GRID_FILE",
                                        "enpac2003.tdb"),
               fatal_stop);
  EXPECT_TRUE(console_has({"ERROR: An output of the run would replace one of its inputs: enpac2003.tdb",
                           "  It is named as an output by OUTPUT_WIND_PRESSURE_GRID_FILE and as an input by "
                           "TIDAL_DATABASE_NAME"}));
}

// The meteorological files each reader reads: an .xys wind curve's
// direction file, a station's yearly text files of the run's years, the
// gridded files beside the card file, the precipitation curves named.
TEST_F(RunInputs, MeteorologicalFiles) {
  met_params& m = run->met.settings;
  run->clock.start_year = 2004, run->clock.start_month = 12, run->clock.start_day = 31;
  run->clock.duration_hours = 48.0f;  // into 2005
  m.wind_curve_on = true;
  m.wind_file = "speed.xys";
  m.wind_path = "direction.xys";
  m.pres_curve_on = true;
  m.pres_file = "pressure.tsd";
  m.wind_field_type = field_single;
  m.wind_xy_file = "nodes.xy";
  run->met.pressure.precip_curve = "rain.xys";
  run->met.stations.stations.resize(2);
  run->met.stations.stations(1).name = "8443970";
  run->met.stations.stations(1).path = dir.path() + "/stations/";
  run->met.stations.stations(2).file = "pier.xys";
  run->met.stations.stations(2).path = "pier_direction.xys";
  list_run_inputs(*run);

  const std::string here = dir.path() + "/";
  const std::vector<std::pair<std::string, std::string>> listed = {
      {"speed.xys", "WIND_INPUT_CURVE"},
      {here + "direction.xys", "WIND_DIRECTION_CURVE"},
      {here + "pressure.tsd", "ATM_PRESSURE_INPUT_CURVE"},
      {here + "nodes.xy", "WIND_PRESSURE_XY_FILE"},
      {here + "rain.xys", "RAIN_INPUT_CURVE"},
      {here + "stations/8443970h2004.txt", "MET_FILE"},
      {here + "stations/8443970h2005.txt", "MET_FILE"},
      {here + "pier.xys", "MET_FILE"},
      {"pier_direction.xys", "WIND_DIRECTION_CURVE"},
  };
  for (const auto& [file, card] : listed) EXPECT_EQ(card_of(file), card) << file;
  EXPECT_EQ(card_of(here + "stations/8443970h2006.txt"), "");
}
