#include "frame/listing_files.h"

#include <istream>
#include <string>

#include "frame/diag.h"

namespace xur {

void refuse_foreign_listing(diag_state& diag, std::string_view card, std::string_view what, const std::string& path,
                            listing_line_test first_line_ours) {
  const output_file_kind kind = existing_output_file(path, [&](std::istream& in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return first_line_ours(line);
  });
  if (kind != output_file_kind::foreign) return;
  diag_error(diag, "An output of the run would replace a file it did not write: " + path,
             "  It is named as an output by " + std::string(card) + " and the file there is not " +
                 std::string(what));
}

}  // namespace xur
