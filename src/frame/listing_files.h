#pragma once
// Text listings that a run writes for inspection beside its inputs (the
// wind grid, the tidal atlas side files), under names the cards or the
// databases give. Such a name may already stand for a file of the user's
// or of another writer (the diagnostic file, a data file): a listing
// replaces only an earlier listing of its own kind, told by its first line
// as its writer writes it, or an empty file, and creates a missing one;
// anything else is kept and stops the run.

#include <string>
#include <string_view>

namespace xur {

struct diag_state;

// `first_line_ours` tells a first line of the listing's own kind (without
// its line end).
using listing_line_test = bool (*)(const std::string& first_line);

// Stops the run when `path` is a file that the listing may not replace:
// the message names the file, the card that names the listing and what
// the listing is ("a wind grid file").
void refuse_foreign_listing(diag_state& diag, std::string_view card, std::string_view what, const std::string& path,
                            listing_line_test first_line_ours);

}  // namespace xur
