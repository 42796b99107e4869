#include "boundary/setup/boundary_id_card.h"

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/input_files.h"
#include "frame/text.h"

namespace xur {

namespace {

// The first free-format item of the text as an integer.
bool leading_integer(std::string_view text, int& value) {
  free_input in(text);
  int v = 0;
  if (in.read(v) != read_ok || in.slash_ended()) return false;
  value = v;
  return true;
}

}  // namespace

bool read_cellstring_id(std::string_view text, int& id) {
  id = 1;
  const int n = static_cast<int>(rtrim(text).size());
  // Positions 1..n, scanned from the end.
  for (int i = n; i >= 1; --i) {
    const char ch = text[i - 1];
    if (ch == '#') return leading_integer(text.substr(i, n - i), id);
    if (ch == '/') {
      id = 1;
      return true;
    }
    if (ch == '(') {
      // A ")" right after the "(" is not looked at: empty parentheses give
      // no ID, and the scan goes on.
      for (int p = i + 2; p <= n; ++p) {
        if (text[p - 1] == ')') return leading_integer(text.substr(i, p - 1 - i), id);
      }
    }
  }
  return true;
}

void card_bid_file(diag_state& d, const card_stream& card, const std::string& flow_path, std::string& bid_file,
                   std::string& bid_path, int& id) {
  free_input in(card.line());
  std::string keyword;
  const int status = in.read(keyword, bid_file, bid_path);
  if (status != read_ok || in.slash_ended()) card_value_error(d, card.line(), status == read_ok ? read_end : status);

  const path_parts parts = split_path(bid_file);
  const std::string ext = lower_case(parts.extension);
  // The stop says where the file was looked for and which card named it. A
  // .2dm is the run's mesh, whose node strings are the boundaries: it is
  // called what it is.
  auto missing = [&](const std::string& path) {
    diag_error(d, ext == "2dm" ? "Could not find mesh file: " : "Could not find Boundary ID file: ", path,
               no_such_file_line(path, card.keyword()));
  };
  if (!file_exists(bid_file)) {
    if (!parts.directory.empty()) missing(bid_file);
    const std::string beside = trimmed(flow_path) + trimmed(bid_file);
    if (!file_exists(beside)) missing(beside);
    bid_file = beside;
  }

  bool ok = true;
  if (ext == "h5") {
    ok = read_cellstring_id(bid_path, id);
  } else if (ext == "2dm" || ext == "bid") {
    ok = leading_integer(bid_path, id);
  } else {
    diag_error(d, "Unsupported Boundary ID File type: ", bid_file, "  File must be *.h5, *.2dm, or *.bid");
  }
  if (!ok) diag_error(d, "Boundary string ID is not an integer: " + bid_path, "  Boundary ID file: " + bid_file);
}

}  // namespace xur
