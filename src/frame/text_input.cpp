#include "frame/text_input.h"

#include <istream>

namespace xur {

std::streamoff skip_byte_order_mark(std::istream& in) {
  if (!in) return 0;
  const std::istream::pos_type start = in.tellg();
  char bytes[3] = {};
  in.read(bytes, 3);
  if (in.gcount() == 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF') {
    return static_cast<std::streamoff>(start) + 3;
  }
  // No mark: a file shorter than one ends the read, which is undone too.
  in.clear();
  in.seekg(start);
  return static_cast<std::streamoff>(start);
}

std::ifstream open_text_input(const std::string& path, std::ios::openmode mode) {
  std::ifstream in(path, mode | std::ios::in);
  if (in.is_open()) skip_byte_order_mark(in);
  return in;
}

}  // namespace xur
