/*
 * Keeps an output from replacing a file of another kind. The first line of the file already there
 * goes to the caller's test, and a file classed as foreign stops the run with a message naming the
 * file, the card and the remedy.
 */
#include "frame/listing_files.h"

#include <istream>
#include <string>

#include "frame/diag.h"

namespace xur {

std::vector<std::string> foreign_output_lines(std::string_view card, std::string_view what) {
  return {"  It is named as an output by " + std::string(card) + " and the file there is not " + std::string(what),
          "  Move or rename that file: the run replaces only an earlier output of its own"};
}

void refuse_foreign_listing(diag_state& diag, std::string_view card, std::string_view what, const std::string& path,
                            listing_line_test first_line_ours) {
  const output_file_kind kind = existing_output_file(path, [&](std::istream& in) {
    std::string line;
    std::getline(in, line);
    // The stream may keep the carriage return of a CRLF file; without this the caller's test would
    // see it as part of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return first_line_ours(line);
  });
  if (kind != output_file_kind::foreign) return;
  message_lines lines{"An output of the run would replace a file it did not write: " + path};
  for (std::string& l : foreign_output_lines(card, what)) lines.push_back(std::move(l));
  diag_error_lines(diag, lines);
}

}  // namespace xur
