#include "frame/listing_files.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "frame/diag.h"

namespace xur {

listing_file_kind existing_listing(const std::string& path, listing_line_test first_line_ours) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return listing_file_kind::missing;
  if (!std::filesystem::is_regular_file(status)) return listing_file_kind::foreign;
  std::ifstream in(path, std::ios::binary);
  if (!in) return listing_file_kind::foreign;
  if (in.peek() == std::ifstream::traits_type::eof()) return listing_file_kind::empty;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return first_line_ours(line) ? listing_file_kind::ours : listing_file_kind::foreign;
}

void refuse_foreign_listing(diag_state& diag, std::string_view card, std::string_view what, const std::string& path,
                            listing_line_test first_line_ours) {
  if (existing_listing(path, first_line_ours) != listing_file_kind::foreign) return;
  diag_error(diag, "An output of the run would replace a file it did not write: " + path,
             "  It is named as an output by " + std::string(card) + " and the file there is not " +
                 std::string(what));
}

}  // namespace xur
