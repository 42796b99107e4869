// The boundary ID card value: finding the Boundary ID file, its kind by
// extension, and the string ID taken from the identifier.

#include <gtest/gtest.h>

#include <string>

#include "boundary/setup/boundary_id_card.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::captured_diag;

namespace {

TEST(CellstringId, FromTheLastPathComponent) {
  struct {
    const char* text;
    int id;
  } cases[] = {
      {"BC#3", 3},           {"Strings/West (12)", 12}, {"BC#4 ()", 4},     {"Strings/West", 1},
      {"West", 1},           {"", 1},                   {"A#7/West", 1},    {"Boundaries/Side (5)", 5},
      {"Side#2 (9)", 9},     {"Side (9) x", 9},         {"N# 12 ", 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int id = -5;
    EXPECT_TRUE(read_cellstring_id(c.text, id));
    EXPECT_EQ(id, c.id);
  }
  int id = 0;
  EXPECT_FALSE(read_cellstring_id("BC#three", id));
  EXPECT_FALSE(read_cellstring_id("BC#", id));
  EXPECT_FALSE(read_cellstring_id("West (x2)", id));
}

struct BoundaryIdCard : ::testing::Test, captured_diag {
  std::string file, path;
  int id = 0;
  // Reads the card line; the flow path is the scratch folder.
  void read(const std::string& line) {
    card_stream card;
    card.open_text(line + "\n", "case.xrcards");
    card.next_line();
    card_bid_file(diag, card, dir.path() + "/", file, path, id);
  }
  void stops(const std::string& line, const std::vector<std::string>& lines) {
    EXPECT_THROW(read(line), fatal_stop) << line;
    EXPECT_TRUE(console_has(lines)) << line;
  }
};

TEST_F(BoundaryIdCard, KindsAndPlaces) {
  dir.write("strings.H5", "");
  dir.write("west.bid", "");
  dir.write("mesh.2dm", "");
  // Found only beside the card file: stored with the card file's folder.
  read("HARMONIC_CELLSTRING strings.H5 \"Strings/West (12)\"");
  EXPECT_EQ(file, dir.file("strings.H5"));
  EXPECT_EQ(path, "Strings/West (12)");
  EXPECT_EQ(id, 12);
  // Found as written (a directory part that exists).
  read("QDRIVER_CELLSTRING " + dir.file("west.bid") + " 4");
  EXPECT_EQ(file, dir.file("west.bid"));
  EXPECT_EQ(id, 4);
  read("CELLSTRING mesh.2dm, 2");
  EXPECT_EQ(id, 2);
  read("CELLSTRING strings.H5 BC#3");
  EXPECT_EQ(id, 3);
}

TEST_F(BoundaryIdCard, Stops) {
  dir.write("s.txt", "");
  dir.write("west.bid", "");
  // A directory part: no second try beside the card file.
  stops("CELLSTRING dir/x.bid 1", {"ERROR: Could not find Boundary ID file:", "dir/x.bid"});
  // Unquoted, the name is taken whole.
  stops("CELLSTRING bnd/s.bid 1", {"ERROR: Could not find Boundary ID file:", "bnd/s.bid"});
  stops("CELLSTRING missing.bid 1", {"ERROR: Could not find Boundary ID file:", dir.file("missing.bid")});
  stops("CELLSTRING s.txt 1",
        {"ERROR: Unsupported Boundary ID File type:", dir.file("s.txt"), "  File must be *.h5, *.2dm, or *.bid"});
  stops("CELLSTRING west.bid north", {"ERROR: Boundary string ID is not an integer: north",
                                      "  Boundary ID file: " + dir.file("west.bid")});
  // A card without its identifier names the card.
  EXPECT_THROW(read("CELLSTRING west.bid"), fatal_stop);
  bool named = false;
  for (const auto& l : lines()) named = named || l.find("CELLSTRING west.bid") != std::string::npos;
  EXPECT_TRUE(named);
}

}  // namespace
