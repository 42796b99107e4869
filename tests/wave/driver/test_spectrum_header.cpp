// The spectrum file's header in both forms, the second wave input and the
// spectra skipped by a coupled hot start.

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

struct SpectrumHeader : wave_run_fixture {};

namespace {

std::string frequencies(int n) {
  std::string text;
  for (int k = 1; k <= n; ++k) text += std::to_string(0.01 * k) + (k % 5 == 0 || k == n ? "\n" : " ");
  return text;
}

// A record of a spectrum file of 3 frequencies and 2 bins.
std::string record(int stamp) { return std::to_string(stamp) + " 0 0 0 0\n1 2\n3 4\n5 6\n"; }

}  // namespace

TEST_F(SpectrumHeader, FrequencyCountInBothHeaderForms) {
  for (const char* form : {"plain", "nesting"}) {
    SCOPED_TRACE(form);
    const bool nesting = std::string(form) == "nesting";
    const std::string options = nesting ? "1 !iprp\n1 !ibnd\n" : "1 !iprp\n";
    const std::string extra = nesting ? " 1 0.0" : "";

    fresh_run(1);
    write_case(options);
    dir.write("case.spc", "50 35" + extra + "\n" + frequencies(50));
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_EQ(run->wave.spectrum.nf, 50);
    EXPECT_FLOAT_EQ(run->wave.spectrum.freqs[49], 0.5f);

    fresh_run(1);
    console.in.clear();
    console.in.str("a key\nnext\n");
    dir.write("case.spc", "51 35" + extra + "\n" + frequencies(51));
    ASSERT_EQ(run_wave(), 1);
    const std::vector<std::string> message = {" ERROR: Number of input frequencies           51",
                                              "   is larger than then maximum value of           50"};
    std::vector<std::string> expected = message;
    expected.push_back("  Press Enter to continue");
    EXPECT_TRUE(console_has(expected)) << console.out.str();
    EXPECT_EQ(file(), message) << "in every run mode";
    std::string rest;
    std::getline(console.in, rest);
    EXPECT_EQ(rest, "next") << "the run waited for one line";
  }
}

TEST_F(SpectrumHeader, CountsTheTablesCannotHoldStop) {
  struct count_case {
    std::string options, header, message;
  };
  const std::string f = "!ERROR - Spectrum file \"" + dir.path() + "/case.spc\"";
  const count_case cases[] = {
      {"1 !iprp\n", "3 51\n0.1 0.2 0.3\n", f + ": 51 direction bins, the limit is 1 to 50"},
      {"1 !iprp\n", "3 0\n0.1 0.2 0.3\n", f + ": 0 direction bins, the limit is 1 to 50"},
      {"1 !iprp\n", "0 35\n", f + ": no frequencies (0)"},
      {"1 !iprp\n1 !ibnd\n", "3 35 0 10.0\n0.1 0.2 0.3\n", f + ": 0 spectra per record, the limit is 1 to 4000"},
      {"1 !iprp\n", "3\n0.1 0.2 0.3\n", f + ", line 1: the header needs the frequency and direction-bin counts"},
      {"1 !iprp\n", "3 35\n0.1 0.2\n", f + " ends inside its frequency list"},
      {"1 !iprp\n", "", f + " has no header"},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.header);
    fresh_run(1);
    write_case(c.options);
    dir.write("case.spc", c.header);
    ASSERT_EQ(run_wave(), 1) << console.out.str();
    EXPECT_TRUE(console_has(c.message)) << console.out.str();
  }
}

TEST_F(SpectrumHeader, ParentAzimuthIsUnwrappedAcrossNorth) {
  struct azimuth_case {
    float grid, parent, unwrapped;
  };
  const azimuth_case cases[] = {{350, 5, 365}, {5, 355, -5}, {180, 175, 175}, {330, -10, 350}, {-10, 330, -30}};
  for (const azimuth_case& c : cases) {
    fresh_run(1);
    write_case("1 !iprp\n1 !ibnd\n");
    dir.write("case.sim", "XUR       0.0 0.0 " + std::to_string(c.grid) +
                              "\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
    dir.write("case.spc", "3 35 4 " + std::to_string(c.parent) + "\n0.05 0.10 0.15\n");
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    EXPECT_FLOAT_EQ(run->wave.spectrum.parent_azimuth, c.unwrapped) << c.grid << " " << c.parent;
    EXPECT_EQ(run->wave.options.spec_points, 4);
  }
  // The plain form takes no further values from the header line.
  fresh_run(1);
  write_case("1 !iprp\n");
  dir.write("case.spc", "3 35 4 20.0\n0.05 0.10 0.15\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.spec_points, 1);
  EXPECT_FLOAT_EQ(run->wave.spectrum.parent_azimuth, 0.0f);
}

TEST_F(SpectrumHeader, SecondWaveInputAndItsCounter) {
  write_case("0 !iprp\n2 !iview\n", "SPEC2 case.sp2\n");
  const std::string second = "3 2 1\n0.05 0.10 0.15\n" + record(1) + record(2) + record(3);
  dir.write("case.sp2", second);
  dir.write("wave1.dat", "2\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has({" *** 2nd Wave FILE FOUND ***", "     Read 2nd wave file", "",
                           " 2nd Wave File header =           3           2           1"}))
      << console.out.str();
  // The records of two cycles are passed over; a third follows them.
  EXPECT_EQ(run->wave.options.wave_cycle, 2);
  EXPECT_TRUE(console_has(" *** Modify wave1.dat for correct cycle?"));
  EXPECT_EQ(read_lines(dir.file("wave1.dat")), std::vector<std::string>{"           3"});
  EXPECT_FALSE(run->wave.units.spectrum2.is_open()) << "the end of the spectrum input closes it";

  // Past the last record the file starts again.
  dir.write("wave1.dat", "3\n");
  fresh_run(1);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.wave_cycle, 0);
  EXPECT_EQ(read_lines(dir.file("wave1.dat")), std::vector<std::string>{"           1"});

  // A file that ends while earlier cycles are passed over stops the run.
  dir.write("wave1.dat", "4\n");
  fresh_run(1);
  ASSERT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has("!ERROR - Second spectrum file \"" + dir.path() +
                          "/case.sp2\" ends while the 4 records of earlier cycles are skipped"))
      << console.out.str();
}

TEST_F(SpectrumHeader, PlaneModeAgainstTheSecondView) {
  write_case("2 !iprp\n2 !iview\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("*** Conflict: iprp(=iview)= 2, reset to 0 ***"));
  EXPECT_EQ(run->wave.options.iprp, 0);
  EXPECT_EQ(run->wave.options.iview, 2);

  write_case("2 !iprp\n1 !iview\n");
  fresh_run(1);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("*** Given: iview=1 but iprp=2, reset to 0 ***"));
  EXPECT_EQ(run->wave.options.iprp, 2);
  EXPECT_EQ(run->wave.options.iview, 0);
}

TEST_F(SpectrumHeader, CoupledHotStartSkipsTheSpectraOfEarlierSteeringTimes) {
  struct skip_case {
    bool cold;
    int cycle;
    int skipped;
  };
  const skip_case cases[] = {{false, 1, 2}, {true, 1, 0}};
  for (const skip_case& c : cases) {
    write_case("1 !iprp\n");
    dir.write("case.spc", "3 2\n0.05 0.10 0.15\n" + record(1) + record(2) + record(3));
    fresh_run(3);
    run->control.steering_cycle = c.cycle;
    run->control.steering_interval = 10800.0f;
    run->clock.time = 27000.0f;
    run->hotstart.cold_start = c.cold;
    diag_hold(run->diag);
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    diag_release(run->diag);
    const std::vector<std::string> lines = {"", " Skipping            2  spectra"};
    EXPECT_EQ(console_has(lines), c.skipped > 0) << console.out.str();
    const auto f = file();
    EXPECT_EQ(std::search(f.begin(), f.end(), lines.begin(), lines.end()) != f.end(), c.skipped > 0);
    // The call treats the record after the skipped ones.
    EXPECT_EQ(run->wave.spectrum.stamp, c.skipped + 1);
  }

  // A later cycle reads nothing, whatever the start.
  fresh_run(3);
  run->control.steering_cycle = 1;
  run->hotstart.cold_start = true;
  ASSERT_EQ(run_wave(), 0);
  run->control.steering_cycle = 2;
  run->hotstart.cold_start = false;
  run->clock.time = 27000.0f;
  run->control.steering_interval = 10800.0f;
  console.out.str("");
  ASSERT_EQ(run_wave(), 0);
  EXPECT_FALSE(console_has(" Skipping            2  spectra"));

  // A spectrum file that ends during the skip ends the call.
  dir.write("case.spc", "3 2\n0.05 0.10 0.15\n" + record(1));
  fresh_run(3);
  run->control.steering_cycle = 1;
  run->control.steering_interval = 10800.0f;
  run->clock.time = 27000.0f;
  run->hotstart.cold_start = false;
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has("end of file encountered reading boundary spectrum"));
  EXPECT_FALSE(console_has(reference_table[0])) << "the call ends before the table";
  EXPECT_FALSE(run->wave.units.options.is_open());
}

// A coupled run continued from a hot start that carries its wave records
// finds its place in the spectrum file after the record its predecessor
// took last (`last`): by that record's stamp where the stamps are dates,
// so that a file of the continued run's own may begin anywhere before it;
// else by the count of spectra treated, going round the file. Its next
// exchange takes the record after, and names it; past the last record the
// file is begun again, as at the end of the uninterrupted run's file.
TEST_F(SpectrumHeader, ContinuedCoupledRunFindsItsPlaceInTheSpectrumFile) {
  struct place_case {
    const char* name;
    std::vector<double> stamps;  // the file's records
    double last;                 // NaN: the hot start holds no stamp
    int treated;
    std::vector<std::string> place;  // the set-up's line
    std::string taken;               // the next exchange's line
  };
  const std::string f = "\"" + dir.path() + "/case.spc\"";
  const double none = std::nan("");
  const place_case cases[] = {
      {"the same dated file",
       {2013120100, 2013120101, 2013120102, 2013120103},
       2013120101,
       2,
       {"", "Spectrum records by time: passed over 2 records of " + f + " stamped up to 2013120101"},
       "Spectrum record 3 of " + f + ", stamp 2013120102"},
      {"a dated file that begins at the join",
       {2013120101, 2013120102},
       2013120101,
       7,
       {"", "Spectrum records by time: passed over 1 record of " + f + " stamped up to 2013120101"},
       "Spectrum record 2 of " + f + ", stamp 2013120102"},
      {"a dated file that ends at the join",
       {2013120100, 2013120101},
       2013120101,
       2,
       {"", "Spectrum records by time: passed over 2 records of " + f + " stamped up to 2013120101"},
       "Spectrum record 1 of " + f + ", stamp 2013120100, the file begun again"},
      {"indices",
       {1, 2, 3},
       2,
       4,
       {"", "Spectrum records by count: passing over the 4 spectra treated (the stamps are no dates)"},
       "Spectrum record 2 of " + f + ", stamp 2"},
      {"a dated stamp and a file of indices",
       {1, 2, 3},
       2013120101,
       1,
       {"", "Spectrum records by count: passing over the 1 spectrum treated (the stamps of " + f + " are no dates)"},
       "Spectrum record 2 of " + f + ", stamp 2"},
      {"no stamp",
       {2013120100, 2013120101, 2013120102},
       none,
       1,
       {"", "Spectrum records by count: passing over the 1 spectrum treated (the hot start holds no stamp)"},
       "Spectrum record 2 of " + f + ", stamp 2013120101"},
  };
  for (const place_case& c : cases) {
    SCOPED_TRACE(c.name);
    write_case("1 !iprp\n");
    std::string text = "3 2\n0.05 0.10 0.15\n";
    for (double s : c.stamps) text += std::to_string(static_cast<long long>(s)) + " 0 0 0 0\n1 2\n3 4\n5 6\n";
    dir.write("case.spc", text);
    fresh_run(3);
    run->hotstart.cold_start = false;
    diag_hold(run->diag);
    ASSERT_TRUE(wave_model_resume(*run, c.treated, c.last)) << console.out.str();
    EXPECT_TRUE(console_has(c.place)) << console.out.str();
    run->control.steering_cycle = 2;
    ASSERT_EQ(run_wave(), 0) << console.out.str();
    diag_release(run->diag);
    EXPECT_TRUE(console_has(c.taken)) << console.out.str();
    const auto written = file();
    EXPECT_NE(std::find(written.begin(), written.end(), c.taken), written.end()) << "in the diagnostic file";
  }
}
