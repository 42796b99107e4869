#include <gtest/gtest.h>

#include <filesystem>

#include "frame/text.h"
#include "support/test_support.h"

using namespace xur;

TEST(Text, SplitPath) {
  struct {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  } table[] = {
      {"runs/bay/grid.final.h5", "runs/bay/", "grid.final", "h5"},
      {"", "", "", ""},
      {"      ", "", "", ""},
      {"grid", "", "grid", ""},
      {"a/b\\c.txt", "a/b\\", "c", "txt"},  // the last separator of either kind
      {"C:\\runs\\bay.xrcards   ", "C:\\runs\\", "bay", "xrcards"},
      {"runs/name.", "runs/", "name", ""},
      {"runs/.h5", "runs/", "", "h5"},
      {"runs/data.old/grid", "runs/data.old/", "grid", ""},  // a dot in a directory is no extension
      {"dir/", "dir/", "", ""},
      {"my grid .h5", "", "my grid", "h5"},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.path);
    const path_parts p = split_path(c.path);
    EXPECT_EQ(p.directory, c.directory);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.extension, c.extension);
    EXPECT_EQ(path_directory(c.path), c.directory);
  }
}

TEST(Text, LongPathsAreNeverCut) {
  const std::string dir = std::string(150, 'd') + "/" + std::string(150, 'e') + "/";
  const std::string path = dir + std::string(120, 'n') + ".xrcards";
  const path_parts p = split_path(path);
  EXPECT_EQ(p.directory, dir);
  EXPECT_EQ(p.name, std::string(120, 'n'));
  EXPECT_EQ(p.extension, "xrcards");
  EXPECT_EQ(path_directory(path), dir);
}

// The extension is looked for past the first separator only: the first
// backslash when there is one, else the first slash.
TEST(Text, PathExtensionFirstSeparatorRule) {
  struct {
    const char* path;
    const char* extension;
  } table[] = {
      {"bay.xrcards", "xrcards"},
      {"runs/bay.xrcards  ", "xrcards"},
      {"runs/data.old/grid", "old/grid"},
      {"runs\\data.old\\grid", "old\\grid"},
      {"x/y.z\\w", ""},        // the backslash counts first, though the slash is earlier
      {"a.b\\c/d.e/f", "e/f"},
      {"dir.x/file", ""},
      {"   ", ""},
      {"noext", ""},
  };
  for (const auto& c : table) EXPECT_EQ(path_extension(c.path), c.extension) << c.path;
}

TEST(Text, CaseAndUnderscores) {
  std::string s = "on";
  to_upper_case(s);
  EXPECT_EQ(s, "ON");
  s = "Grid_File 1.5 \xC3\xA9z!";
  to_upper_case(s);
  EXPECT_EQ(s, "GRID_FILE 1.5 \xC3\xA9Z!");  // accented letters stay as they are
  to_lower_case(s);
  EXPECT_EQ(s, "grid_file 1.5 \xC3\xA9z!");
  EXPECT_EQ(upper_case("abcXYZ_09"), "ABCXYZ_09");
  EXPECT_EQ(lower_case("ABCxyz_09"), "abcxyz_09");
  s = "_HOT_START_FILE_  ";
  underscores_to_blanks(s);
  EXPECT_EQ(s, " HOT START FILE   ");
}

TEST(Text, QuotedText) {
  struct {
    const char* text;
    const char* result;
  } table[] = {
      {"GRID_FILE \"my runs/bay grid.h5\" x", "my runs/bay grid.h5"},
      {"only \"one quote", "only \"one quote"},  // unchanged
      {"\"a\" b \"c\"", "a"},
      {"\"a\"b\"", "a"},  // of three quotes, the first two
      {"ends with\"   ", "ends with\"   "},  // a quote in the last used position opens nothing
      {"\"\"", ""},
      {"", ""},
  };
  for (const auto& c : table) {
    std::string s = c.text;
    quoted_text(s);
    EXPECT_EQ(s, c.result) << c.text;
  }
}

TEST(Text, TrimmedLength) {
  EXPECT_EQ(trimmed_length("     ", 5), 0);
  EXPECT_EQ(trimmed_length("", 10), 0);
  EXPECT_EQ(trimmed_length("ab  cd  ", 8), 6);
  EXPECT_EQ(trimmed_length("ab  cd  ", 4), 2);  // only the first `length` characters
  EXPECT_EQ(trimmed_length("ab", 10), 2);
  EXPECT_EQ(trimmed_length("ab", 0), 0);
  EXPECT_EQ(trimmed("  a b  "), "  a b");
}

// A reader needs a file; a writer that never replaces what it did not make
// (and the start-up's "does not exist") needs to know whether anything is
// there at all.
TEST(Text, FileAndPathExist) {
  xur::test::scratch_dir dir{"exists"};
  dir.write("a.txt", "x");
  std::filesystem::create_directory(dir.file("sub"));
  EXPECT_TRUE(file_exists(dir.file("a.txt")));
  EXPECT_TRUE(path_exists(dir.file("a.txt")));
  EXPECT_FALSE(file_exists(dir.file("sub")));
  EXPECT_TRUE(path_exists(dir.file("sub")));
  for (const std::string& none : {dir.file("b.txt"), dir.file("a.txt/b"), std::string()}) {
    EXPECT_FALSE(file_exists(none)) << none;
    EXPECT_FALSE(path_exists(none)) << none;
  }
}

// Levenshtein distances of textbook pairs, and the names a misspelt word
// is told it may have meant.
TEST(Text, EditDistanceAndNearestNames) {
  EXPECT_EQ(xur::edit_distance("kitten", "sitting"), 3u);
  EXPECT_EQ(xur::edit_distance("flaw", "lawn"), 2u);
  EXPECT_EQ(xur::edit_distance("", "abc"), 3u);
  EXPECT_EQ(xur::edit_distance("M2", "M2"), 0u);
  const std::vector<std::string_view> names = {"M2", "S2", "N2", "K1", "MM", "MF"};
  EXPECT_EQ(xur::nearest_names("MM2", names), (std::vector<std::string>{"M2", "MM"}));
  EXPECT_EQ(xur::nearest_names("K1", names), (std::vector<std::string>{"K1"}));
  EXPECT_TRUE(xur::nearest_names("X", {}).empty());
}
