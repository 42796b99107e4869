// A wave-only run as a modeller starts it: the program in a scratch folder.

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
