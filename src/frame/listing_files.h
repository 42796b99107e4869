#pragma once
// The one check of every output the run writes beside its inputs under a
// name that the cards or the run give it (the wind grid, the tidal atlas
// side files, the observation series, the save points, the Tecplot and
// super files, ...). Such a name may already stand for a file of the
// user's or of another writer (the diagnostic file, a data file): an output
// replaces only an earlier output of its own kind, told by its first line
// as its writer writes it, or an empty file, and creates a missing one;
// anything else is kept and stops the run, in one wording: the file, the
// card that names the output, that the file there is not the run's own,
// and what to do.

#include <string>
#include <string_view>
#include <vector>

namespace xur {

struct diag_state;

// `first_line_ours` tells a first line of the output's own kind (without
// its line end).
using listing_line_test = bool (*)(const std::string& first_line);

// Stops the run when `path` is a file that the output may not replace:
// the message names the file, the card that names the output and what the
// output is ("a wind grid file of XUR").
void refuse_foreign_listing(diag_state& diag, std::string_view card, std::string_view what, const std::string& path,
                            listing_line_test first_line_ours);

// The lines of that stop after its first: the card, what the file there is
// not, and what to do. For a writer whose stop has a first line of its own
// ("Could not access output file " of the model data files).
std::vector<std::string> foreign_output_lines(std::string_view card, std::string_view what);

}  // namespace xur
