#pragma once
// Opening a text input of the run. Editors that save UTF-8 may put a
// byte-order mark (the bytes EF BB BF) before the first line. It is no part
// of the first word, so every text input (card files, Boundary ID files, the
// wave model's simulation and options files, series, datasets, meshes, met
// files, ...) is read from past it, and a file saved with one reads as the
// same file saved without.

#include <fstream>
#include <iosfwd>
#include <string>

namespace xur {

// Places the stream past a byte-order mark at its position (the start of a
// file just opened), or back at that position when it has none; returns the
// offset of the first character to be read. A stream that cannot be read is
// left as it is (0 is returned).
std::streamoff skip_byte_order_mark(std::istream& in);

// Opens a text input for reading past its byte-order mark; the stream is
// not open when the file cannot be opened.
std::ifstream open_text_input(const std::string& path, std::ios::openmode mode = std::ios::in);

}  // namespace xur
