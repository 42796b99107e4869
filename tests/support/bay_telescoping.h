#pragma once
// The four-cell telescoping grid that the tests of the telescoping reader,
// of the flow's allocation and start, and of the program on a telescoping
// grid read: a 20 m cell (record 1, centre x -10, y 10) west of a 20 m cell
// (record 2, centre 10, 10) whose east side carries two 10 m cells, record 3
// to the south (25, 5) and record 4 to the north (25, 15). Record 2 is the
// joint cell: five faces, so the face arrays take six slots. Depths 4 to 7.

#include <string>

namespace xur::test {

// The telescoping file: the title line, the count line (three unused reals
// and the record count; a test of the reader's limits may claim another
// count), then the four records.
inline std::string bay_telescoping_text(const std::string& count_line = "0 0 0 4") {
  return "bay telescoping test\n" + count_line +
         "\n"
         "1 -10 10 20 20  0 0 2 0  0 0 0 0  4\n"
         "2  10 10 20 20  0 0 4 3  0 0 1 0  5\n"
         "3  25  5 10 10  4 0 0 0  0 0 2 0  6\n"
         "4  25 15 10 10  0 0 0 0  3 0 2 0  7\n";
}

}  // namespace xur::test
