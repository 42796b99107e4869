// Text inputs opened past a UTF-8 byte-order mark: the mark at the start
// of a file is dropped, the same bytes anywhere else are kept, and a file
// without one (or too short to hold one) reads from its first byte.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "frame/text_input.h"
#include "support/test_support.h"

using namespace xur;

namespace {

const std::string bom = "\xEF\xBB\xBF";

std::string rest_of(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(TextInput, ByteOrderMarkAtTheStartOnlyIsDropped) {
  struct mark_case {
    std::string text, read;
    std::streamoff first;
  };
  const mark_case cases[] = {
      {bom + "GRID 1\n" + bom + "NEXT\n", "GRID 1\n" + bom + "NEXT\n", 3},
      {"GRID 1\n", "GRID 1\n", 0},
      {bom, "", 3},
      // Shorter than a mark, or the mark's first bytes only: read as written.
      {"ab", "ab", 0},
      {"\xEF\xBB", "\xEF\xBB", 0},
      {"", "", 0},
      // The mark of another encoding (UTF-16) is no UTF-8 mark.
      {"\xFF\xFE" "a", "\xFF\xFE" "a", 0},
  };
  xur::test::scratch_dir dir("textinput");
  for (const mark_case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream s(c.text);
    EXPECT_EQ(skip_byte_order_mark(s), c.first);
    EXPECT_EQ(rest_of(s), c.read);

    dir.write("in.txt", c.text);
    for (std::ios::openmode mode : {std::ios::in, std::ios::in | std::ios::binary}) {
      std::ifstream f = open_text_input(dir.file("in.txt"), mode);
      ASSERT_TRUE(f.is_open());
      EXPECT_EQ(rest_of(f), c.read);
    }
  }
  EXPECT_FALSE(open_text_input(dir.file("none.txt")).is_open());
}
