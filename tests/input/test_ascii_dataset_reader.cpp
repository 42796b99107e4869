// ASCII dataset files, in the layout the ASCII dataset writer makes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/diag.h"
#include "input/ascii_dataset_reader.h"
#include "support/diag_capture.h"
#include "support/file_guard.h"

using namespace xur;

namespace {

struct AsciiDatasetReader : ::testing::Test, xur::test::captured_diag {
  ascii_datasets read(const std::string& text) {
    dir.write("c.dat", text);
    return read_dataset_ascii(diag, dir.file("c.dat"));
  }
};

std::string scalar_block(const std::string& name, int nd) {
  std::string s = "BEGSCL\nOBJID 1\nND " + std::to_string(nd) + "\nNC " + std::to_string(nd) + "\nNAME \"" + name +
                  "\"\nRT_JULIAN 2456783.500000\nTIMEUNITS hours\n";
  for (int t = 0; t < 2; ++t) {
    s += "TS 0 " + std::to_string(t) + ".5\n";
    for (int i = 1; i <= nd; ++i) s += std::to_string(10 * t + i) + "\n";
  }
  return s + "ENDDS\n";
}

}  // namespace

TEST_F(AsciiDatasetReader, ReadsTheWritersFile) {
  const ascii_datasets d = read("DATASET\nOBJTYPE \"mesh2d\"\n" + scalar_block("Water Level", 3));
  ASSERT_EQ(d.nscal(), 1);
  EXPECT_EQ(d.nvec(), 0);
  const ascii_scal_dataset& r = d.scal[0];
  EXPECT_EQ(r.name, "Water Level");
  EXPECT_EQ(r.nd, 3);
  EXPECT_EQ(r.nc, 3);
  EXPECT_EQ(r.ntimes, 2);
  EXPECT_TRUE(r.has_reftime);
  EXPECT_FLOAT_EQ(r.reftime, 2456783.5f);
  EXPECT_EQ(r.istat, 0);
  EXPECT_TRUE(r.status.empty());
  EXPECT_EQ(r.timeunits, "hours");
  EXPECT_EQ(r.times.vec(), (std::vector<real>{0.5f, 1.5f}));
  EXPECT_EQ(r.values.vec(), (std::vector<real>{1, 2, 3, 11, 12, 13}));
}

// A byte-order mark before the first line is dropped, as from the card
// file: a block that begins the file is still read.
TEST_F(AsciiDatasetReader, ByteOrderMarkBeforeTheFirstLineIsDropped) {
  const ascii_datasets d = read("\xEF\xBB\xBF" + scalar_block("Water Level", 3));
  ASSERT_EQ(d.nscal(), 1);
  EXPECT_EQ(d.scal[0].name, "Water Level");
  EXPECT_EQ(d.scal[0].values.vec(), (std::vector<real>{1, 2, 3, 11, 12, 13}));
}

TEST_F(AsciiDatasetReader, SeveralBlocksStatusFlagsAndVectors) {
  const std::string vec = "BEGVEC\nND 4\nNAME Velocity\nTS 1 2.0\n1 0 1 1\n1 2 3 4\n5 6 7 8\nENDDS\n";
  const std::string bare = "BEGSCL\nND 4\nTS 2 1.0\n1 2 3 4\nendds\nts 0 5\nENDDS\n";
  const ascii_datasets d = read(scalar_block("Depth", 2) + vec + bare);
  ASSERT_EQ(d.nscal(), 2);
  ASSERT_EQ(d.nvec(), 1);
  EXPECT_EQ(d.scal[0].name, "Depth");
  // No NAME, RT_JULIAN or TIMEUNITS; a flag of 2 reads values only; the
  // lower-case lines are passed over.
  const ascii_scal_dataset& b = d.scal[1];
  EXPECT_EQ(b.name, "");
  EXPECT_FALSE(b.has_reftime);
  EXPECT_EQ(b.reftime, -1.0f);
  EXPECT_EQ(b.timeunits, "seconds");
  EXPECT_EQ(b.ntimes, 1);
  EXPECT_EQ(b.istat, 2);
  EXPECT_EQ(b.values.vec(), (std::vector<real>{1, 2, 3, 4}));
  // Flag 1: four flags, then four (x, y) pairs.
  const ascii_vec_dataset& v = d.vec[0];
  EXPECT_EQ(v.name, "Velocity");
  EXPECT_EQ(v.istat, 1);
  ASSERT_EQ(v.status.size1(), 4);
  EXPECT_EQ(v.status.vec(), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_EQ(v.values(1, 1, 1), 1.0f);
  EXPECT_EQ(v.values(1, 2, 1), 2.0f);
  EXPECT_EQ(v.values(4, 1, 1), 7.0f);
  EXPECT_EQ(v.values(4, 2, 1), 8.0f);
}

TEST_F(AsciiDatasetReader, EmptyFilesGiveEmptyLists) {
  for (const char* text : {"", "DATASET\nOBJTYPE \"mesh2d\"\n"}) {
    const ascii_datasets d = read(text);
    EXPECT_EQ(d.nscal(), 0);
    EXPECT_EQ(d.nvec(), 0);
  }
}

TEST_F(AsciiDatasetReader, BadBlocksStopNamingTheDataset) {
  struct row {
    std::string text, error, name;
  };
  const std::string scal = "ERROR: Problem reading scalar dataset: ";
  const std::string vec = "ERROR: Problem reading vector dataset: ";
  const std::vector<row> table = {
      {"BEGSCL\nND 2\nNAME Depth\nTS 0 1\n1 2\n", scal, "Depth"},
      {"BEGSCL\nND 2\nNAME Depth\nTS 0 1\n1 2\nendds\n", scal, "Depth"},
      {"BEGVEC\nNAME Vel\nND 2\nTS 0 1\n1 2 3\n", vec, "Vel"},
      {"BEGSCL\nNAME Depth\nND 2\nTS 0 1\n1 x\nENDDS\n", scal, "Depth"},
      {"BEGSCL\nOBJTYPE \"mesh2d\"\nENDDS\n", scal, ""},
      {"BEGSCL\nNAME Depth\nND two\nENDDS\n", scal, "Depth"},
      {"BEGSCL\nNAME Depth\nRT_JULIAN soon\nENDDS\n", scal, "Depth"},
      // A TS line without its time, flags that cannot be read, and a count
      // that changes after the first step.
      {"BEGSCL\nNAME Depth\nND 2\nTS 0\n1 2\nENDDS\n", scal, "Depth"},
      {"BEGSCL\nNAME Depth\nND 2\nTS 1 0.5\n1 x\n1 2\nENDDS\n", scal, "Depth"},
      {"BEGSCL\nNAME Depth\nND 2\nTS 0 0.5\n1 2\nND 3\nTS 0 1\n1 2 3\nENDDS\n", scal, "Depth"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.text);
    console.out.str("");
    EXPECT_THROW(read(r.text), fatal_stop);
    EXPECT_TRUE(console_has(xur::test::as_written({r.error, r.name}))) << console.out.str();
  }
}

// Counts the file cannot hold, and status flags that are neither dry (0) nor
// wet (1), stop the run naming the file and the line, before anything is
// sized from them; the file itself is left as it was.
TEST_F(AsciiDatasetReader, CountsBeyondTheFileAndStrayFlagsStopAtTheirLine) {
  struct row {
    std::string text, error, name, line;  // "{bytes}" stands for the file's size
  };
  const std::string scal = "ERROR: Problem reading scalar dataset: ";
  const std::string vec = "ERROR: Problem reading vector dataset: ";
  const std::vector<row> table = {
      // Two components of 1.5e9 points pass what an int counts.
      {"BEGVEC\nNAME Vel\nND 1500000000\nTS 0 1\n1 2\nENDDS\n", vec, "Vel",
       "  Line 3: ND 1500000000 cannot fit in the file's {bytes} bytes"},
      {"BEGSCL\nNAME Depth\nND 2147483647\nTS 0 1\n1 2\nENDDS\n", scal, "Depth",
       "  Line 3: ND 2147483647 cannot fit in the file's {bytes} bytes"},
      // The writer's order, ND before NAME: the name is found further on.
      {"BEGSCL\nOBJID 1\nND 2147483647\nNC 2147483647\nNAME \"Water Depth\"\nTS 0 1\n1 2\nENDDS\n", scal,
       "Water Depth", "  Line 3: ND 2147483647 cannot fit in the file's {bytes} bytes"},
      {"BEGVEC\nND 1500000000\nTS 0 1\n1 2\nNAME Vel\nENDDS\n", vec, "Vel",
       "  Line 2: ND 1500000000 cannot fit in the file's {bytes} bytes"},
      // Ten points take at least 19 bytes: one short of them.
      {"BEGSCL\nND 10\n", scal, "", "  Line 2: ND 10 cannot fit in the file's {bytes} bytes"},
      {"BEGSCL\nNAME Depth\nND 3\nTS 1 0.5\n1 0\n2\n1 2 3\nENDDS\n", scal, "Depth",
       "  Line 6: status flag 2 is neither 0 nor 1"},
      {"BEGVEC\nNAME Vel\nND 2\nTS 1 0.5\n\n-1 1\n1 2 3 4\nENDDS\n", vec, "Vel",
       "  Line 6: status flag -1 is neither 0 nor 1"},
  };
  for (const row& r : table) {
    SCOPED_TRACE(r.text);
    console.out.str("");
    std::string text = r.text;
    if (r.text == "BEGSCL\nND 10\n") text += std::string(17 - text.size(), '\n');
    dir.write("c.dat", text);
    const std::string file = dir.file("c.dat");
    const xur::test::file_guard guard({file});
    EXPECT_THROW(read_dataset_ascii(diag, file), fatal_stop);
    std::string line = r.line;
    if (const auto at = line.find("{bytes}"); at != std::string::npos) line.replace(at, 7, std::to_string(text.size()));
    EXPECT_TRUE(console_has(xur::test::as_written({r.error, r.name, "  File: " + file, line}))) << console.out.str();
    EXPECT_TRUE(guard.unchanged());
  }
  // Ten points in exactly 19 bytes are read.
  console.out.str("");
  const ascii_datasets d = read("BEGSCL\nND 10\nTS 0 0\n1 2 3 4 5 6 7 8 9 0\nENDDS\n");
  ASSERT_EQ(d.nscal(), 1);
  EXPECT_EQ(d.scal[0].values(10, 1), 0.0f);
}
