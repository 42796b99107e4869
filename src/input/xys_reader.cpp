#include "input/xys_reader.h"

#include <fstream>
#include <vector>

#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"

namespace xur {

void read_xys(diag_state& d, const std::string& file, int& n, array1<real>& curve_x, array1<real>& curve_y) {
  const std::string name = trimmed(file);
  std::ifstream in = open_text_input(name);
  if (!in.is_open()) diag_error(d, " Could not find file: " + name);

  free_input list(in);
  std::string word;
  int id = 0, count = 0;
  if (list.read(word, id, count) != read_ok || list.slash_ended()) {
    diag_error(d, "Problem reading header of XYS file: ", name);
  }

  // The points are gathered as they are read, so that a count larger than
  // the file fails as a short file does instead of sizing storage from it.
  std::vector<real> xs, ys;
  int status = list.start_read() ? read_ok : read_end;
  for (int i = 1; i <= count && status == read_ok; ++i) {
    real x = 0.0f, y = 0.0f;
    status = list.item(x);
    if (status == read_ok) status = list.item(y);
    // A "/" ending the list early leaves points without values: a failure.
    if (status == read_ok && list.slash_ended()) status = read_end;
    if (status == read_ok) {
      xs.push_back(x);
      ys.push_back(y);
    }
  }
  if (status != read_ok) diag_error(d, "Problem reading data in XYS file: ", name);

  n = count;
  curve_x.vec() = std::move(xs);
  curve_y.vec() = std::move(ys);
}

}  // namespace xur
