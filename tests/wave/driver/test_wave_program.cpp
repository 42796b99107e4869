// A wave-only run as a modeller starts it: the program in a scratch folder.

#include <fstream>
#include <map>

#include "support/diag_capture.h"
#include "wave_run_fixture.h"

using namespace xur::test;

TEST(WaveProgram, ReferenceCaseRunsToItsEnd) {
  scratch_dir dir("waveprog");
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\nNOLU  case.h5\n");
  dir.write("case.dep", flat_depth_file(8, 8, 10.0, 5.0));
  dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
  dir.write("case.opt", reference_options);
  run_result r = run_program({program_path(), "case.sim"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> con = as_written(split_lines(r.output));
  const std::vector<std::string> file = as_written(read_lines(dir.file("XUR_DIAG.txt")));

  // The console: the frame's banner and start block (13 lines), the wave
  // model's lines, then the end block (7 lines).
  std::vector<std::string> wave = {"XUR-Wave V-3.2, last update 20 May 2013",
                                   std::string(39, '*'),
                                   "  Point of Contact:",
                                   "    XUR development team",
                                   std::string(39, '*'),
                                   "",
                                   "*** diffraction coef akap > 4, reset to 4 ***",
                                   "*** bed friction index bf > 3, reset to 1 ***"};
  wave.insert(wave.end(), reference_table.begin(), reference_table.end());
  wave.insert(wave.end(), {"", " inside time loop, itms =            1", ""});
  ASSERT_EQ(con.size(), 13 + wave.size() + 7) << r.output;
  EXPECT_EQ(con[10], "  START OF SIMULATION");
  EXPECT_EQ(std::vector<std::string>(con.begin() + 13, con.end() - 7), wave);
  EXPECT_EQ(con[con.size() - 5], "  END OF SIMULATION");

  // The diagnostic file holds the frame's lines only.
  std::vector<std::string> frame_lines(con.begin(), con.begin() + 13);
  frame_lines.insert(frame_lines.end(), con.end() - 7, con.end());
  EXPECT_EQ(file, frame_lines);
  EXPECT_TRUE(file_exists(dir.file("spec.out")));
  EXPECT_TRUE(file_exists(dir.file("selhts.out")));
}

TEST(WaveProgram, StopsEndWithStatusOne) {
  scratch_dir dir("waveprog");
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
  dir.write("case.dep", flat_depth_file(8, 8, 10.0, 5.0));
  dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
  dir.write("case.opt", "x !iprp\n");
  run_result r = run_program({program_path(), "case.sim"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("!ERROR - Options file \"case.opt\", line 1: the value of !iprp is no number"),
            std::string::npos)
      << r.output;
}

// A line of the simulation file that names no file of the table stops the
// run at set-up, exit status 1, naming the file, the line and the keyword
// meant; it used to be passed over and the run went on with a default.
TEST(WaveProgram, SimulationFileLineOfNoKeywordStops) {
  scratch_dir dir("waveprog");
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTIONS case.opt\nDEP   case.dep\nSPEC  case.spc\n");
  dir.write("case.dep", flat_depth_file(4, 4, 10.0, 5.0));
  dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
  dir.write("case.opt", reference_options);
  dir.write("options.std", reference_options);
  const std::vector<std::string> user = {"case.sim", "case.dep", "case.spc", "case.opt", "options.std"};
  const std::string before = file_hashes(dir.path(), user);
  const run_result r = run_program({program_path(), "case.sim"}, dir.path());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_EQ(file_hashes(dir.path(), user), before);
  const std::vector<std::string> message = {
      "!ERROR - Simulation file \"case.sim\", line 2: unknown keyword \"OPTION\"", "  OPTIONS case.opt",
      "  A keyword stands in columns 1-6 from column 1, in capitals; its file name from column 7",
      "  Nearest keyword (simulation file): OPTS"};
  const std::vector<std::string> con = as_written(split_lines(r.output));
  EXPECT_NE(std::search(con.begin(), con.end(), message.begin(), message.end()), con.end()) << r.output;
  EXPECT_EQ(std::count(con.begin(), con.end(), reference_table[0]), 0) << "the stop comes at set-up";
  EXPECT_FALSE(file_exists(dir.file("spec.out")));
}

// A wave-only run with a nested boundary (ibnd 1) ends at the end of its
// spectra, from nest.dat as from the spectrum file: it never starts the
// input again (that ran without end, megabytes of console a second). The
// program runs under a time limit so that a run without end fails.
TEST(WaveProgram, NestedRunEndsAtTheEndOfItsSpectra) {
  std::string zeros;
  for (int k = 0; k < 3 * 35; ++k) zeros += "0 ";
  const std::string header = "3 35 1 0.0\n0.05 0.10 0.15\n";
  const std::string two_records = header + "1 0 0 0 0 0 0 0\n" + zeros + "\n2 0 0 0 0 0 0 0\n" + zeros + "\n";
  struct nested {
    const char* what;
    std::string spectrum, nest_dat;  // nest.dat: none when empty
  };
  const nested cases[] = {
      {"nest.dat", header, two_records},
      {"spectrum file", two_records, ""},
  };
  for (const nested& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir("waveprog");
    dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
    dir.write("case.dep", flat_depth_file(4, 4, 10.0, 5.0));
    dir.write("case.spc", c.spectrum);
    dir.write("case.opt", "1 !iprp\n1 !ibnd\n");
    std::vector<std::string> user = {"case.sim", "case.dep", "case.spc", "case.opt"};
    if (!c.nest_dat.empty()) {
      dir.write("nest.dat", c.nest_dat);
      user.push_back("nest.dat");
    }
    const std::string before = file_hashes(dir.path(), user);
    const run_result r = run_program({"/usr/bin/timeout", "60", program_path(), "case.sim"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.output.substr(0, 4000);
    const std::vector<std::string> con = trimmed_lines(r.output);
    EXPECT_EQ(std::count_if(con.begin(), con.end(),
                            [](const std::string& l) { return l.rfind("Wave Input Index =", 0) == 0; }),
              2)
        << r.output;
    EXPECT_EQ(std::count_if(con.begin(), con.end(),
                            [](const std::string& l) { return l.find("Reset Input Spectrum") != std::string::npos; }),
              0)
        << r.output;
    EXPECT_EQ(file_hashes(dir.path(), user), before);
  }
}

// A mode option outside its set stops at set-up, exit status 1, naming the
// option, its value, the file and the line. The case has a coast, so that
// both reflection lists fill: a reflection mode above 2 used to look its
// coefficients up in a field that was never read, and crashed.
TEST(WaveProgram, ModeOptionOutOfItsSetStops) {
  struct bad_value {
    std::string options, std_dat;  // std.dat: none when empty
    std::vector<std::string> message;
  };
  const std::string f = "!ERROR - Options file \"case.opt\"";
  const std::string all25 = "1 0 0 0 0 0 0 0 ";  // positions 1 to 8 of std.dat; 9 to 25 follow
  const bad_value cases[] = {
      {"1 !iprp\n3 !iark\n", "", {f + ", line 2: iark 3 is out of range (0 to 2)", "  3 !iark"}},
      {"1 !iprp\n\n7 !iarkr\n", "", {f + ", line 3: iarkr 7 is out of range (0 to 2)", "  7 !iarkr"}},
      {"1 0 0 0 0 0 0 0 1 3\n0\n", "", {f + ", line 1: iarkr 3 is out of range (0 to 2)", "  1 0 0 0 0 0 0 0 1 3"}},
      {"-1 !iark\n", "", {f + ", line 1: iark -1 is out of range (0 to 2)", "  -1 !iark"}},
      {"1 !iprp\n3 !isolv\n", "", {f + ", line 2: isolv 3 is out of range (0 to 2)", "  3 !isolv"}},
      {"4 !iprp\n", "", {f + ", line 1: iprp 4 is out of range (-1 to 3)", "  4 !iprp"}},
      {"-2 0 0\n0\n", "", {f + ", line 1: iprp -2 is out of range (-1 to 3)", "  -2 0 0"}},
      {"1 !iprp\n3 !ibnd\n", "", {f + ", line 2: ibnd 3 is out of range (0 to 2)", "  3 !ibnd"}},
      {"1 !iprp\n-1 !ibnd\n", "", {f + ", line 2: ibnd -1 is out of range (0 to 2)", "  -1 !ibnd"}},
      {"1 !iprp\n2 !iwet\n", "", {f + ", line 2: iwet 2 is out of range (at most 1)", "  2 !iwet"}},
      // std.dat has the last word, and is named when its value is wrong.
      {"1 !iprp\n1 !iark\n", all25 + "4 0 0.5 0 0.5 0.3 0 0 0 0 0 0 0 0 1 0 0\n",
       {"!ERROR - std.dat, line 1: iark 4 is out of range (0 to 2)", "  " + all25 + "4 0 0.5 0 0.5 0.3 0 0 0 0 0 0 0 0 1 0 0"}},
  };
  for (const bad_value& c : cases) {
    SCOPED_TRACE(c.options + (c.std_dat.empty() ? "" : "std.dat " + c.std_dat));
    scratch_dir dir("waveprog");
    // An 8 x 6 grid 5 m deep with land along its last column and one land
    // cell inside; one record of a swell from the seaward side.
    std::vector<std::string> tool = {std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case",
                                     "depth=case.dep", "spectrum=case.spc", "ni=8", "nj=6", "dx=10",
                                     "depths=const:5", "cell=5,3,-1", "freqs=0.05,0.1,0.15", "stamps=1",
                                     "hs=1", "tp=10", "dir=0"};
    for (int j = 1; j <= 6; ++j) tool.push_back("cell=8," + std::to_string(j) + ",-1");
    const run_result made = run_program(tool, dir.path());
    ASSERT_EQ(made.status, 0) << made.output;
    dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n");
    dir.write("case.opt", c.options);
    std::vector<std::string> user = {"case.sim", "case.dep", "case.spc", "case.opt"};
    if (!c.std_dat.empty()) {
      dir.write("std.dat", c.std_dat);
      user.push_back("std.dat");
    }
    const std::string before = file_hashes(dir.path(), user);
    const run_result r = run_program({program_path(), "case.sim"}, dir.path());
    EXPECT_EQ(r.status, 1) << r.output;
    const std::vector<std::string> con = trimmed_lines(r.output);
    const auto at = std::search(con.begin(), con.end(), c.message.begin(), c.message.end());
    EXPECT_NE(at, con.end()) << r.output;
    EXPECT_EQ(file_hashes(dir.path(), user), before);
  }
}

namespace {

// Runs a wave case of 4 x 4 cells whose simulation file adds `sim_line`,
// with the options `options` and the files `beside` (name, text) in its
// folder; every file written is an input, which the run must leave as it
// was.
run_result run_case_with(const scratch_dir& dir, const std::string& sim_line, const std::string& options,
                         const std::vector<std::pair<std::string, std::string>>& beside) {
  dir.write("case.sim", "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n" + sim_line + "\n");
  dir.write("case.dep", flat_depth_file(4, 4, 10.0, 5.0));
  dir.write("case.spc", "3 35\n0.05 0.10 0.15\n");
  dir.write("case.opt", options);
  std::vector<std::string> user = {"case.sim", "case.dep", "case.spc", "case.opt"};
  for (const auto& [name, text] : beside) {
    dir.write(name, text);
    user.push_back(name);
  }
  const std::string before = file_hashes(dir.path(), user);
  run_result r = run_program({program_path(), "case.sim"}, dir.path());
  EXPECT_EQ(file_hashes(dir.path(), user), before);
  return r;
}

}  // namespace

// A file that the simulation file names and an option asks for is read or
// the run stops at set-up, exit status 1, naming the file with its absolute
// path, the keyword and the option: a misspelt name used to drop the
// breakwater, the water level or the reflection field without a word. The
// same name when nothing asks for it keeps its meaning: the run goes on.
TEST(WaveProgram, NamedInputThatCannotBeOpenedStops) {
  struct named {
    std::string sim_line, options, struct_dat;  // struct.dat in the working folder: none when empty
    std::string keyword, asked_by;              // asked_by empty: nothing asks, the run goes on
  };
  const named cases[] = {
      {"STRUC wal.str", "1 !iprp\n", "", "STRUC", "every wave run without a struct.dat in the working folder"},
      {"SURGE wal.str", "1 !iprp\n", "", "SURGE", "every wave-only run"},
      {"ETA   wal.str", "1 !iprp\n", "", "ETA", "every wave-only run"},
      {"CURR  wal.str", "1 !iprp\n1 !icur\n", "", "CURR", "icur = 1 (options file)"},
      {"FRIC  wal.str", "1 !iprp\n1 !ibf\n", "", "FRIC", "ibf = 1 (options file)"},
      {"MUD   wal.str", "1 !iprp\n0 !imud\n", "", "MUD", "imud = 0 (options file)"},
      {"FREF  wal.str", "1 !iprp\n2 !iark\n", "", "FREF", "iark = 2 (options file)"},
      {"BREF  wal.str", "1 !iprp\n2 !iarkr\n", "", "BREF", "iarkr = 2 (options file)"},
      {"SPEC2 wal.str", "1 !iprp\n2 !iview\n", "", "SPEC2", "iview = 2 (options file)"},
      {"WIND  wal.str", "0 !iprp\n0 !iwnd\n", "", "WIND", "iprp = 0 (options file) with iwnd = 0 (options file)"},
      // Named, but nothing asks for the file.
      {"STRUC wal.str", "1 !iprp\n", "0\n", "STRUC", ""},
      {"CURR  wal.str", "1 !iprp\n0 !icur\n", "", "CURR", ""},
      {"FRIC  wal.str", "1 !iprp\n0 !ibf\n", "", "FRIC", ""},
      {"MUD   wal.str", "1 !iprp\n1 !imud\n", "", "MUD", ""},
      {"FREF  wal.str", "1 !iprp\n1 !iark\n", "", "FREF", ""},
      {"BREF  wal.str", "1 !iprp\n0 !iarkr\n", "", "BREF", ""},
      {"SPEC2 wal.str", "1 !iprp\n1 !iview\n", "", "SPEC2", ""},
      {"WIND  wal.str", "0 !iprp\n1 !iwnd\n", "", "WIND", ""},
      {"WIND  wal.str", "1 !iprp\n0 !iwnd\n", "", "WIND", ""},
  };
  for (const named& c : cases) {
    SCOPED_TRACE(c.sim_line + " / " + c.options);
    scratch_dir dir("waveprog");
    std::vector<std::pair<std::string, std::string>> beside;
    if (!c.struct_dat.empty()) beside.emplace_back("struct.dat", c.struct_dat);
    const run_result r = run_case_with(dir, c.sim_line, c.options, beside);
    EXPECT_FALSE(file_exists(dir.file("wal.str")));
    if (c.asked_by.empty()) {
      EXPECT_EQ(r.status, 0) << r.output;
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.output;
    const std::vector<std::string> message = {
        "!ERROR - Could not open \"wal.str\"",
        "  No such file: " + dir.file("wal.str") + " (named by " + c.keyword + " (simulation file))",
        "  Asked for by " + c.asked_by};
    const std::vector<std::string> con = as_written(split_lines(r.output));
    EXPECT_NE(std::search(con.begin(), con.end(), message.begin(), message.end()), con.end()) << r.output;
    EXPECT_EQ(std::count(con.begin(), con.end(), reference_table[0]), 0) << "the stop comes at set-up";
  }
}

// A named input that an option asks for and that opens, but whose header
// cannot be read (an empty file, a header of words), stops at set-up as the
// friction file always did, naming the file, the keyword and the option: the
// mud, wind and structures files used to be dropped with exit status 0. A
// file that nothing asks for is not read, however empty.
TEST(WaveProgram, NamedInputThatCannotBeReadStops) {
  const std::string all_ask = "every wave run without a struct.dat in the working folder";
  const std::string fields = "has no header of ni and nj";
  const std::string counts = "has no count of structure lines";
  const std::string wind_ask = "iprp = 0 (options file) with iwnd = 0 (options file)";
  struct unread {
    std::string sim_line, options, text, struct_dat;
    std::string what, lacks, asked_by;  // asked_by empty: nothing asks, the run goes on
  };
  const unread cases[] = {
      {"MUD   wal.str", "1 !iprp\n0 !imud\n", "", "", "Mud field file", fields, "imud = 0 (options file)"},
      {"MUD   wal.str", "1 !iprp\n-1 !imud\n", "mud field\n", "", "Mud field file", fields,
       "imud = -1 (options file)"},
      {"WIND  wal.str", "0 !iprp\n0 !iwnd\n", "", "", "Wind file", fields, wind_ask},
      {"WIND  wal.str", "0 !iprp\n0 !iwnd\n", "4\n", "", "Wind file", fields, wind_ask},
      {"STRUC wal.str", "1 !iprp\n", "", "", "Structures file", counts, all_ask},
      {"STRUC wal.str", "1 !iprp\n", " \n\n", "", "Structures file", counts, all_ask},
      {"STRUC wal.str", "1 !iprp\n", "two\n2 2 0 -1\n", "", "Structures file", counts, all_ask},
      {"FRIC  wal.str", "1 !iprp\n1 !ibf\n", "", "", "Friction field file", fields, "ibf = 1 (options file)"},
      // Named, but nothing asks for the file.
      {"MUD   wal.str", "1 !iprp\n1 !imud\n", "", "", "", "", ""},
      {"WIND  wal.str", "1 !iprp\n0 !iwnd\n", "", "", "", "", ""},
      {"WIND  wal.str", "0 !iprp\n1 !iwnd\n", "", "", "", "", ""},
      {"STRUC wal.str", "1 !iprp\n", "", "0\n", "", "", ""},
      {"FRIC  wal.str", "1 !iprp\n0 !ibf\n", "", "", "", "", ""},
  };
  for (const unread& c : cases) {
    SCOPED_TRACE(c.sim_line + " / " + c.options + " / \"" + c.text + "\"");
    scratch_dir dir("waveprog");
    std::vector<std::pair<std::string, std::string>> beside = {{"wal.str", c.text}};
    if (!c.struct_dat.empty()) beside.emplace_back("struct.dat", c.struct_dat);
    const run_result r = run_case_with(dir, c.sim_line, c.options, beside);
    if (c.asked_by.empty()) {
      EXPECT_EQ(r.status, 0) << r.output;
      continue;
    }
    EXPECT_EQ(r.status, 1) << r.output;
    const bool blank = c.text.find_first_not_of(" \n") == std::string::npos;
    const std::string keyword = c.sim_line.substr(0, c.sim_line.find(' '));
    const std::vector<std::string> message = {
        "!ERROR - " + c.what + " \"wal.str\" " + c.lacks,
        std::string(blank ? "  Empty file: " : "  Unreadable header: ") + dir.file("wal.str") + " (named by " +
            keyword + " (simulation file))",
        "  Asked for by " + c.asked_by};
    const std::vector<std::string> con = as_written(split_lines(r.output));
    EXPECT_NE(std::search(con.begin(), con.end(), message.begin(), message.end()), con.end()) << r.output;
    EXPECT_EQ(std::count(con.begin(), con.end(), reference_table[0]), 0) << "the stop comes at set-up";
  }
}

namespace {

// Every regular file of a folder by name, with its bytes.
std::map<std::string, std::string> folder_files(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = read_file(e.path().string());
  }
  return files;
}

}  // namespace

// The text outputs fill a small file system of about 300 KB (a 60 x 20
// grid of a plane beach, tens of records): the run stops with status 1
// naming the file that met the full disk and the system's reason, instead
// of running on to its end with files cut short. What the run wrote stays:
// every output on the small disk is the start of the same file written by
// the same run on a disk with room. The inputs are unchanged.
TEST(WaveProgram, TextOutputsOnAFullDiskStopTheRun) {
  struct text_case {
    const char* what;
    std::string options;
    int records;
    std::vector<std::string> outputs;  // the files that may meet the full disk first
  };
  const text_case cases[] = {
      {"field, breaking and radiation stresses",
       "1 !iprp\n2 !ibreak\n1 !irs\n2 !kout\n3 4\n5 6\n0 !inolu\n",
       30,
       {"wave.out", "break.out", "rads.out", "spec.out", "selhts.out"}},
      {"partitions and breaking flags",
       "1 !iprp\n1 !ibreak\n-3 !iwet\n2 !kout\n3 4\n5 6\n-1 !inolu\n",
       30,
       {"swell.wav", "sea.wav", "total.wav", "break.out", "spec.out", "selhts.out"}},
      {"nesting spectra", "1 !iprp\n1 !inest\n30 10\n-1 !inolu\n", 300, {"nest.out"}},
  };
  const std::vector<std::string> inputs = {"case.sim", "case.opt", "case.dep", "case.spc"};
  for (const text_case& c : cases) {
    SCOPED_TRACE(c.what);
    auto write_case = [&](const std::string& folder) {
      std::string stamps = "stamps=1";
      for (int k = 2; k <= c.records; ++k) stamps += "," + std::to_string(k);
      const run_result made = run_program({std::string(XUR_BINARY_DIR) + "/tools/make_wave_case/make_wave_case",
                                           "depth=case.dep", "spectrum=case.spc", "ni=60", "nj=20", "dx=10",
                                           "depths=plane:8,-0.1,0", "freqs=0.09,0.10,0.11", "nd=35", stamps,
                                           "freq=0.1", "bin=2,18,35.81"},
                                          folder);
      ASSERT_EQ(made.status, 0) << made.output;
      std::ofstream(folder + "/case.sim") << "XUR       0.0 0.0 0.0\nOPTS  case.opt\nDEP   case.dep\nSPEC  case.spc\n"
                                             "WAVE  wave.out\nBREAK break.out\nRADS  rads.out\n";
      std::ofstream(folder + "/case.opt") << c.options;
    };
    scratch_dir room("waveroom");
    write_case(room.path());
    const run_result whole = run_program({program_path(), "case.sim"}, room.path());
    ASSERT_EQ(whole.status, 0) << whole.output;

    small_disk disk(300, "wavedisk");
    if (!disk.mounted()) GTEST_SKIP() << disk.reason();
    write_case(disk.path());
    const std::string before = file_hashes(disk.path(), inputs);
    const run_result r = run_program({program_path(), "case.sim"}, disk.path());
    EXPECT_EQ(r.status, 1) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    const std::vector<std::string> con = trimmed_lines(r.output);
    ASSERT_GE(con.size(), 2u);
    const std::string& stop = con[con.size() - 2];
    const bool names_an_output = std::any_of(c.outputs.begin(), c.outputs.end(), [&](const std::string& f) {
      return stop == "!ERROR - Could not write \"" + f + "\"";
    });
    EXPECT_TRUE(names_an_output) << stop;
    EXPECT_EQ(con.back(), "  No space left on device");
    EXPECT_EQ(file_hashes(disk.path(), inputs), before);

    const std::map<std::string, std::string> full = folder_files(room.path());
    for (const auto& [name, bytes] : folder_files(disk.path())) {
      if (name == "XUR_DIAG.txt" || name == "XUR.lock" || std::count(inputs.begin(), inputs.end(), name) > 0) continue;
      SCOPED_TRACE(name);
      ASSERT_EQ(full.count(name), 1u);
      const std::string& expected = full.at(name);
      EXPECT_LT(bytes.size(), expected.size() + 1);
      EXPECT_EQ(expected.compare(0, bytes.size(), bytes), 0) << "not the start of the whole file";
    }
    // The file that met the full disk holds its earlier records.
    const std::string failed = stop.substr(stop.find('"') + 1, stop.rfind('"') - stop.find('"') - 1);
    EXPECT_GT(read_file(disk.file(failed)).size(), 10000u) << failed;
  }
}
