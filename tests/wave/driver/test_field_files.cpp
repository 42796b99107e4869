// Reflection, mud, friction and wind files found at set-up.

#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

// Puts small field files beside a wave case, runs the model and compares the return status, the
// console lines and the options left in `run`. Depending on options and header, a field file is
// read, replaced by a constant coefficient, ignored, or stops the run with status 1. Files stay in
// `dir` across fresh_run within one test, so a later step sees what an earlier one wrote unless it
// overwrites or removes it.
struct FieldFiles : wave_run_fixture {};

namespace {

// Naming a file here does not oblige a test to write it: several runs below return 0 while some of
// these files are absent.
const char* field_sims = "FREF  case.fref\nBREF  case.bref\nMUD   case.mud\nFRIC  case.fric\nWIND  case.wind\n";

// A field of the 8 x 8 reference grid whose value is 0.1 i + 0.01 j.
std::string reflection_file(const std::string& header) {
  std::string text = header + "\n";
  // Rows go from j = 8 down to 1, so the first row of the text belongs to the highest j. The value
  // for (3, 2) stands in the seventh row; a reader that took the rows in rising j would return
  // 0.37 there instead of 0.32.
  for (int j = 8; j >= 1; --j) {
    for (int i = 1; i <= 8; ++i) text += std::to_string(0.1 * i + 0.01 * j) + (i < 8 ? " " : "\n");
  }
  return text;
}

}  // namespace

TEST_F(FieldFiles, ReflectionFields) {
  // The simulation file names no reflection field and forward.dat and
  // backward.dat are not there: the constant coefficients serve.
  write_case("1 !iprp\n2 !iark\n2 !iarkr\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iark, 1) << "without its file the constant coefficient serves";
  EXPECT_EQ(run->wave.options.iarkr, 1);
  // The ten numbers follow the order of the first ten options of the fixed form, with iark and
  // iarkr last; both were given as 2 and show as 1.
  EXPECT_TRUE(console_has("  1       0       0       0       0       0       0       0       1       1"));

  // One header gives the cell size and the other leaves it out; both are accepted.
  dir.write("case.fref", reflection_file("8 8 10.0"));
  dir.write("case.bref", reflection_file("8 8"));
  fresh_run(1);
  write_case("1 !iprp\n2 !iark\n2 !iarkr\n1 !imud\n", field_sims);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_EQ(run->wave.options.iark, 2);
  EXPECT_EQ(run->wave.options.iarkr, 2);
  EXPECT_TRUE(console_has({" *** FrflFile Found ***", "     Read forward reflection coef file", ""}));
  EXPECT_TRUE(console_has({" *** BrflFile FOUND ***", "     Read backward reflection coef file", ""}));
  EXPECT_FLOAT_EQ(run->wave.input_fields.fref_field(3, 2), 0.32f);
  EXPECT_FLOAT_EQ(run->wave.input_fields.bref_field(8, 8), 0.88f);

  struct wrong_case {
    const char* file;
    std::string text;
    std::string line;
  };
  // The 64 values stay complete in each case, so only the header is at fault: the cell size
  // differs by 0.01, then nj, then ni.
  const wrong_case wrong[] = {
      {"case.fref", reflection_file("8 8 10.01"), "Wrong forward reflection field file"},
      {"case.fref", reflection_file("8 7 10.0"), "Wrong forward reflection field file"},
      {"case.bref", reflection_file("7 8"), "Wrong backward reflection field file"},
  };
  for (const wrong_case& w : wrong) {
    // Both good files are written back before one is replaced, so the fault of the previous case
    // cannot stop this one.
    dir.write("case.fref", reflection_file("8 8 10.0"));
    dir.write("case.bref", reflection_file("8 8"));
    dir.write(w.file, w.text);
    fresh_run(3);
    run->control.steering_cycle = 1;
    EXPECT_EQ(run_wave(), 1);
    EXPECT_TRUE(console_has(w.line)) << console.out.str();
    EXPECT_EQ(file().back(), w.line) << "copied to the diagnostic file in a coupled run";
  }
  // The header is right but the first row has only two of its eight values. case.bref still has
  // the 7 8 header of the last case, yet the expected message is about case.fref.
  dir.write("case.fref", "8 8 10.0\n0.5 0.5\n");
  fresh_run(1);
  EXPECT_EQ(run_wave(), 1);
  EXPECT_TRUE(console_has("!ERROR - Reflection field file \"" + dir.path() + "/case.fref\" ends before its last row"));

  // Without reflection the coefficients are 0.
  fresh_run(1);
  // Both reflection files on disk are faulty by now, so status 0 also shows that iark 0 and iarkr
  // 1 leave them unchecked. Only ark is cleared, because only iark is 0.
  write_case("1 !iprp\n0 !iark\n0.9 !ark\n1 !iarkr\n0.9 !arkr\n1 !imud\n", field_sims);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_FLOAT_EQ(run->wave.options.ark, 0.0f);
  EXPECT_FLOAT_EQ(run->wave.options.arkr, 0.9f);
}

TEST_F(FieldFiles, MudAndFrictionFilesAreChecked) {
  struct check_case {
    const char* what;
    std::string options;
    std::string mud, friction;
    int status;
    int imud;
    std::string line;  // a line the console shows ("" for none)
  };
  // The cell size counts for mud but not for friction: a header of 8 8 5.0 stops the run as a mud
  // file and passes as a friction file.
  const check_case cases[] = {
      {"an empty mud file that MUD names stops", "0 !imud\n", "", "", 1, 0,
       "!ERROR - Mud field file \"" + dir.path() + "/case.mud\" has no header of ni and nj"},
      {"a matching mud file keeps imud", "-1 !imud\n", "8 8 10.0\n", "", 0, -1, " *** MudFile Found ***"},
      {"imud 1 never opens the mud file", "1 !imud\n", "8 8 10.0\n", "", 0, 1, ""},
      {"a mud file of another grid stops", "0 !imud\n", "8 8 5.0\n", "", 1, 0, "Wrong mud field file"},
      {"friction of another cell size passes", "1 !ibf\n1 !imud\n", "", "8 8 5.0\n", 0, 1, " *** FricFile FOUND ***"},
      {"friction of another grid stops", "1 !ibf\n1 !imud\n", "", "8 9\n", 1, 1, "Wrong friction field file"},
      {"friction without its header stops", "1 !ibf\n1 !imud\n", "", "\n", 1, 1,
       "!ERROR - Friction field file \"" + dir.path() + "/case.fric\" has no header of ni and nj"},
      {"no friction file is read with ibf 0", "0 !ibf\n1 !imud\n", "", "8 9\n", 0, 1, ""},
  };
  for (const check_case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_run(1);
    write_case("1 !iprp\n" + c.options, field_sims);
    // The options of each case contain "imud", so case.mud is written every time, empty where
    // `mud` is "". The friction cases get past that empty file only because imud 1 keeps it
    // closed.
    if (!c.mud.empty() || c.options.find("imud") != std::string::npos) dir.write("case.mud", c.mud);
    // Here "" means no file, while "\n" makes a file with one blank line and so without a header.
    if (!c.friction.empty()) dir.write("case.fric", c.friction);
    EXPECT_EQ(run_wave(), c.status) << console.out.str();
    if (c.status == 0) {
      // The expected imud of a case that stops is not compared.
      EXPECT_EQ(run->wave.options.imud, c.imud);
    }
    if (c.line.empty()) {
      EXPECT_FALSE(console_has(" *** MudFile Found ***"));
      EXPECT_FALSE(console_has(" *** FricFile FOUND ***"));
    } else {
      EXPECT_TRUE(console_has(c.line)) << console.out.str();
    }
    // A file left here would be found by the next case. Removing one that does not exist is no
    // error.
    std::filesystem::remove(dir.file("case.mud"));
    std::filesystem::remove(dir.file("case.fric"));
  }

  // An empty mud file of the default name, which no keyword gave, switches
  // mud off.
  fresh_run(1);
  write_case("1 !iprp\n0 !imud\n");
  dir.write("mud.dat", "");
  EXPECT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has(" *** MudFile Found ***"));
  // The same empty content stopped the run when MUD named the file; under the default name imud
  // goes from 0 to 1 instead.
  EXPECT_EQ(run->wave.options.imud, 1);
  std::filesystem::remove(dir.file("mud.dat"));
}

TEST_F(FieldFiles, WindFileOfTheWorkingFolderComesFirst) {
  write_case("0 !iprp\n1 !imud\n", field_sims);
  dir.write("case.wind", "8 8\n");
  dir.write("wind.dat", "8 8\n");
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has({" *** wind FILE FOUND ***", "      Read wind.dat", ""})) << console.out.str();
  EXPECT_FALSE(console_has("     Read wind file"));
  EXPECT_TRUE(run->wave.options.wind_open);
  EXPECT_EQ(run->wave.units.wind.path(), "wind.dat");
  // The counter file starts at 1 here and is left in place, so the second run below finds it and
  // raises it to 2. The two runs must keep this order.
  EXPECT_EQ(read_lines(dir.file("wind1.dat")), std::vector<std::string>{"           1"});

  // Plane mode 1 closes the wind file at the end of the set-up.
  std::filesystem::remove(dir.file("wind.dat"));
  fresh_run(1);
  write_case("1 !iprp\n1 !imud\n", field_sims);
  ASSERT_EQ(run_wave(), 0) << console.out.str();
  EXPECT_TRUE(console_has({" *** wind FILE FOUND ***", "     Read wind file", ""}));
  EXPECT_FALSE(run->wave.options.wind_open);
  EXPECT_FALSE(run->wave.units.wind.is_open());
  EXPECT_EQ(read_lines(dir.file("wind1.dat")), std::vector<std::string>{"           2"});
}
