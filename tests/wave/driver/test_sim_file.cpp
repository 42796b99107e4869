// The simulation file: defaults, keyword lines, the move into the
// simulation file's folder, and the steering-cycle names.

#include <cmath>

#include "wave/driver/input/sim_file.h"
#include "wave_run_fixture.h"

using namespace xur;
using namespace xur::test;

namespace {

// Indexed by wave_slot, so the order must follow that enum: the tests below compare entry s with
// slot s. A slot added to the enum needs its name here at the same position, or the entries after
// it no longer match.
const char* default_names[wave_slot_count] = {
    "options.std", "dep.in", "current.in", "spec.in", "wavfld", "selhts.out", "spec.out",
    "nest.out", "break", "radstress", "struct.dat", "eta.in", "mud.dat", "friction.dat",
    "forward.dat", "backward.dat", "wave.spc", "wind.dat", "xur-wave_out.h5", "setup.wav"};

// Python's own path functions: the folder of the simulation file (by the
// module given) followed by a slot's last part (by ntpath, which splits at
// both separators), or by the data file named after the last line's file.
std::string python_join(const char* module, const std::string& sim, const std::string& name, bool data_file) {
  // A Python expression, not a value: it is pasted into the command below. For n = bay.h5 it gives
  // bay_out.h5. A name without a dot would keep its whole text here, while KeywordLinesAndFolders
  // expects a bare _out.h5, so pass dotted names when data_file is set.
  const std::string last = data_file ? "ntpath.basename(n).split('.')[0] + '_out.h5'" : "ntpath.basename(n)";
  // The folder is the path less its last part, which keeps the separator: runs/bay/bay.sim has 16
  // characters, bay.sim 7, so the first 9, runs/bay/, remain. Raw Python strings keep backslashes
  // as they are, but neither argument may hold a single quote or end in a backslash.
  const std::string cmd = std::string(python3) + " -c \"import ntpath, " + module + " as p; s=r'" + sim + "'; n=r'" +
                          name + "'; print(s[:len(s) - len(p.basename(s))] + " + last + ")\"";
  run_result r = run_shell(cmd);
  // print ends its line with a newline, which has to go before the exact comparison with a slot
  // name.
  std::string out = r.output;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

// Each read works on the fixture's one run, so what a read leaves in it is there for the next read
// of the same test unless restart() comes between. names() refers to that live state and is not a
// snapshot.
struct SimFile : wave_run_fixture {
  void read(const std::string& name) { read_sim_file(*run, name); }
  const wave_file_names& names() const { return run->wave.file_names; }
};

// Every slot is checked in every case, not just the ones named, so a keyword that also touched a
// neighbouring slot would show.
TEST_F(SimFile, KeywordLinesAndFolders) {
  struct slot_value {
    wave_slot slot;
    std::string name;
  };
  struct sim_case {
    const char* what;
    std::string text;
    std::vector<slot_value> expect;  // slots not named keep their default in the folder
    bool moved;                      // defaults moved into the folder
    std::string data_file;
  };
  // The trailing slash belongs to the folder prefix, so expected names are formed by plain
  // concatenation.
  const std::string d = dir.path() + "/";
  // The data file takes its stem from the last keyword line that names a file, whatever the
  // keyword: BREF br.dat gives br_out.h5. The stem ends at the first dot; with no dot, as in NOLU
  // result, or with no keyword line at all, it is empty and _out.h5 remains.
  const sim_case cases[] = {
      {"an empty file", "", {}, false, "xur-wave_out.h5"},
      {"line 1 without values and nothing more", "XUR\n\n", {}, false, "xur-wave_out.h5"},
      {"model field WAVE with line 1 and blank lines only", "WAVE      0.0 0.0 0.0\n\n \t \n", {}, true,
       d + "_out.h5"},
      {"a slash ends the values of line 1", "XUR       0 0 / origin\nDEP   x.dep\n", {{slot_depth, d + "x.dep"}},
       true, d + "x_out.h5"},
      {"SPEC2 sets 16 and leaves 3", "XUR       0 0 0\nSPEC2 two.spc\n", {{slot_spectrum2, d + "two.spc"}}, true,
       d + "two_out.h5"},
      {"SURGE and ETA set 11, DEPTH sets 1, a later line wins",
       "XUR       0 0 0\nSURGE s.eta\nETA   e.eta\nDEPTH a.dep\n",
       {{slot_eta, d + "e.eta"}, {slot_depth, d + "a.dep"}}, true, d + "a_out.h5"},
      {"QUIRN and FENDRA read keyword lines", "QUIRN     0 0 0\nWIND  w.dat\nNOLU  z.z\n",
       {{slot_wind, d + "w.dat"}}, true, d + "z_out.h5"},
      {"FENDRA", "FENDRA    0 0 0\nMUD   m.dat\nFRIC  f.dat\nFREF  fr.dat\nBREF  br.dat\n",
       {{slot_mud, d + "m.dat"}, {slot_friction, d + "f.dat"}, {slot_fref, d + "fr.dat"}, {slot_bref, d + "br.dat"}},
       true, d + "br_out.h5"},
      {"outputs and the data file without a dot",
       "XUR       0 0 0\nWAVE  w.out\nOBSE  o.out\nSELHT s.out\nNEST  n.out\nBREAK b.out\nRADS  r.out\n"
       "STRUC x.str\nCURR  c.in\nNOLU  result\n",
       {{slot_wave_field, d + "w.out"}, {slot_obs_spec, d + "o.out"}, {slot_selhts, d + "s.out"},
        {slot_nest_out, d + "n.out"}, {slot_break, d + "b.out"}, {slot_radstress, d + "r.out"},
        {slot_struct, d + "x.str"}, {slot_current, d + "c.in"}},
       true, d + "_out.h5"},
      {"blank lines name nothing", "XUR       0 0 0\n\nOPTS  o.opt\n\n   \n",
       {{slot_options, d + "o.opt"}}, true, d + "o_out.h5"},
  };
  // There is no restart between cases, so each read must also put back the defaults: the SPEC2
  // case expects dep.in in the depth slot although the case before it set x.dep.
  for (const sim_case& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("case.sim", c.text);
    read(dir.file("case.sim"));
    for (int s = 0; s < wave_slot_count; ++s) {
      // setup.wav is the one slot that keeps its bare name even when the others move into the
      // folder.
      std::string expect = s == slot_setup ? "setup.wav" : (c.moved ? d : "") + default_names[s];
      if (s == slot_data_file) expect = c.data_file;
      // Applied last, so a named slot replaces the default worked out above.
      for (const slot_value& v : c.expect) {
        if (v.slot == s) expect = v.name;
      }
      EXPECT_EQ(names().slot[static_cast<std::size_t>(s)], expect) << "slot " << s;
    }
  }
}

TEST_F(SimFile, FolderOfTheSimulationFileAgainstPython) {
  if (!file_exists(python3)) GTEST_SKIP() << "no " << python3;
  // The named files carry folders of their own, which are dropped: other/bay.dep read from
  // runs/bay/bay.sim becomes runs/bay/bay.dep.
  const std::string text = "XUR       0 0 0\nDEP   other/bay.dep\nSPEC  c:\\data\\bay.spc\nNOLU  bay.h5\n";
  dir.write("runs/bay/bay.sim", text);
  dir.write("runs\\bay\\bay.sim", text);  // one file whose name holds backslashes
  // module is the Python path module that splits this sim path at its own kind of separator; the
  // last part of a slot's name goes through ntpath in either case.
  struct folder_case {
    std::string sim;
    const char* module;
  };
  const folder_case cases[] = {{"runs/bay/bay.sim", "posixpath"},
                               {dir.path() + "/runs/bay/bay.sim", "posixpath"},
                               {"runs\\bay\\bay.sim", "ntpath"}};
  for (const folder_case& c : cases) {
    SCOPED_TRACE(c.sim);
    read(c.sim);
    EXPECT_EQ(names()[slot_depth], python_join(c.module, c.sim, "other/bay.dep", false));
    EXPECT_EQ(names()[slot_spectrum], python_join(c.module, c.sim, "c:\\data\\bay.spc", false));
    EXPECT_EQ(names()[slot_data_file], python_join(c.module, c.sim, "bay.h5", true));
  }
  // The loop ended on the backslash path, so its names are still in the run. The literals from
  // here on check the result without relying on python_join.
  EXPECT_EQ(names()[slot_depth], "runs\\bay\\bay.dep");
  read("runs/bay/bay.sim");
  EXPECT_EQ(names()[slot_depth], "runs/bay/bay.dep");
  EXPECT_EQ(names()[slot_data_file], "runs/bay/bay_out.h5");
  EXPECT_EQ(names()[slot_options], "runs/bay/options.std");
  EXPECT_EQ(names()[slot_setup], "setup.wav");
}

TEST_F(SimFile, OriginAzimuthAndItsSineAndCosine) {
  dir.write("case.sim", "XUR       100.5 -20.25 30.0\n");
  read("case.sim");
  // A reference into the run, so the checks after the second read see the new state through it.
  const wave_grid& g = run->wave.grid;
  EXPECT_FLOAT_EQ(g.x0, 100.5f);
  EXPECT_FLOAT_EQ(g.y0, -20.25f);
  EXPECT_FLOAT_EQ(g.azimuth, 30.0f);
  // The azimuth is in degrees: sin 30 = 0.5 and cos 30 = 0.8660254.
  EXPECT_FLOAT_EQ(g.sin_azimuth, 0.5f);
  EXPECT_FLOAT_EQ(g.cos_azimuth, 0.8660254f);
  // A line 1 without values keeps the placement.
  dir.write("case.sim", "XUR\n");
  read("case.sim");
  EXPECT_FLOAT_EQ(g.x0, 100.5f);
  EXPECT_FLOAT_EQ(g.azimuth, 30.0f);
  EXPECT_FLOAT_EQ(g.sin_azimuth, 0.5f);
}

// What the file says is used or stops the run, naming the file and the
// line: a keyword of none of the table (with the nearest ones), keyword
// lines under a model field that reads none, and a line 1 whose origin and
// azimuth cannot be read while the file says more.
TEST_F(SimFile, LinesItCannotUseStopTheRun) {
  const std::string rule =
      "  A keyword stands in columns 1-6 from column 1, in capitals; its file name from column 7";
  const std::string fields = "  Accepted model fields: FENDRA, QUIRN, XUR (from column 1, in capitals)";
  const std::string values = "  Columns 11-90 hold x0, y0 and azimuth (three numbers) and nothing more";
  struct stop_case {
    const char* what;
    std::string text;
    // The first entry lacks its opening, which holds the test folder's path and is added in the
    // loop.
    std::vector<std::string> message;  // after "!ERROR - Simulation file "<file>", "
  };
  const stop_case cases[] = {
      {"misspelt keyword", "XUR       0 0 0\nOPTS  o.opt\n\nCURENT c.in\n",
       {"line 4: unknown keyword \"CURENT\"", "  CURENT c.in", rule, "  Nearest keyword (simulation file): CURR"}},
      {"a name's letters in the keyword field", "XUR       0 0 0\nOPTIONS case.opt\n",
       {"line 2: unknown keyword \"OPTION\"", "  OPTIONS case.opt", rule,
        "  Nearest keyword (simulation file): OPTS"}},
      {"keywords are case-sensitive", "QUIRN     0 0 0\ndep   x.dep\n",
       {"line 2: unknown keyword \"dep\"", "  dep   x.dep", rule, "  Nearest keyword (simulation file): DEP"}},
      {"a keyword begins in column 1", "FENDRA    0 0 0\n  DEP x.dep\n",
       {"line 2: unknown keyword \"  DEP\"", "    DEP x.dep", rule, "  Nearest keyword (simulation file): DEP"}},
      {"fewer characters than the table compares", "XUR       0 0 0\nSPE   s.spc\n",
       {"line 2: unknown keyword \"SPE\"", "  SPE   s.spc", rule, "  Nearest keyword (simulation file): SPEC"}},
      {"ties are all named", "XUR       0 0 0\nDPETH d.dep\n",
       {"line 2: unknown keyword \"DPETH\"", "  DPETH d.dep", rule,
        "  Nearest keyword (simulation file): OPTS, DEP, SPEC2, SPEC, ETA"}},
      {"no keyword", "XUR       0 0 0\nDEP   x.dep\n      x.spc\n",
       {"line 3: no keyword in columns 1-6", "        x.spc", rule}},
      {"model field of another system", "WAVE      0.0 0.0 0.0\nDEP   x.dep\n",
       {"line 1: unknown model field \"WAVE\"", fields,
        "  The keyword lines, from line 2 on, are read only under one of them"}},
      {"model field in small letters", "xur       0 0 0\n\nDEP   x.dep\n",
       {"line 1: unknown model field \"xur\"", fields,
        "  The keyword lines, from line 3 on, are read only under one of them"}},
      {"no model field", "          0 0 0\nDEP   x.dep\n",
       {"line 1: no model field in columns 1-10", fields,
        "  The keyword lines, from line 2 on, are read only under one of them"}},
      {"two values on line 1", "XUR       0.0 0.0\nDEP   x.dep\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR       0.0 0.0", values}},
      {"two values and nothing more", "XUR       1.0 2.0\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR       1.0 2.0", values}},
      {"no values, then keyword lines", "XUR\nDEP   x.dep\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR", values}},
      {"a word for a value", "XUR       1.0 2.0 east\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR       1.0 2.0 east", values}},
      {"a fourth value", "XUR       1 2 3 4\nDEP   x.dep\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR       1 2 3 4", values}},
      {"a value past column 90", "XUR       1 2 3" + std::string(75, ' ') + "45\n",
       {"line 1: the grid's origin and azimuth cannot be read", "  XUR       1 2 3" + std::string(75, ' ') + "45",
        values}},
  };
  for (const stop_case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before ended in a fatal_stop thrown out of the read, so each one starts afresh.
    restart();
    dir.write("case.sim", c.text);
    EXPECT_THROW(read(dir.file("case.sim")), fatal_stop);
    std::vector<std::string> message = c.message;
    message[0] = "!ERROR - Simulation file \"" + dir.file("case.sim") + "\", " + message[0];
    EXPECT_TRUE(console_has(message)) << console.out.str();
  }
}

TEST_F(SimFile, NoneKeepsDefaultsAndAMissingFileStops) {
  read("none");
  for (int s = 0; s < wave_slot_count; ++s) EXPECT_EQ(names().slot[static_cast<std::size_t>(s)], default_names[s]);
  // No such file was written, yet this must not stop: a name that merely begins with none also
  // keeps the defaults, unlike gone.sim below.
  read("none of these");
  EXPECT_EQ(names()[slot_depth], "dep.in");
  EXPECT_THROW(read(dir.file("gone.sim")), fatal_stop);
  EXPECT_TRUE(console_has("!ERROR - Simulation file \"" + dir.file("gone.sim") + "\" not found"));
}

TEST(SteeringCycleName, SwsteerNamesAndTheirCycle) {
  struct name_case {
    const char* name;
    bool swsteer;
    int cycle;
  };
  // The digits between the last separator, of either kind, and swsteer.sim are the cycle:
  // 12swsteer.sim gives 12. Without digits the name still counts, with cycle 0, so the flag and
  // not the cycle tells a steering name. The ending must match in full: 1swsteer.si and
  // 1swsteerx.sim give false and 0 despite their digit.
  const name_case cases[] = {
      {"runs\\1swsteer.sim", true, 1}, {"runs/1swsteer.sim", true, 1}, {"c:\\x\\12swsteer.sim", true, 12},
      {"3swsteer.sim", true, 3},       {"runs/swsteer.sim", true, 0},  {"runs/1swsteer.si", false, 0},
      {"case.sim", false, 0},          {"runs/1swsteerx.sim", false, 0},
  };
  for (const name_case& c : cases) {
    const steer_name s = steering_cycle_name(c.name);
    EXPECT_EQ(s.swsteer, c.swsteer) << c.name;
    EXPECT_EQ(s.cycle, c.cycle) << c.name;
  }
}
