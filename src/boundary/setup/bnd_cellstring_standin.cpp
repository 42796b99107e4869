// Stand-in for the Boundary ID file reader until it lands: a string is
// taken from those registered in the run for its (file, path, ID); any
// other stops the run naming the file.

#include <memory>

#include "boundary/setup/bnd_cellstring.h"
#include "frame/diag.h"
#include "run/model_run.h"

namespace xur {

void read_bnd_cellstring(model_run& run, const std::string& bid_file, const std::string& bid_path, int,
                         int id, int& ncells, attached<array1<int>>& cells, attached<array1<int>>& faces) {
  for (const bnd_registered_string& s : run.bnd.registered_strings) {
    if (rtrim(s.bid_file) != rtrim(bid_file) || rtrim(s.bid_path) != rtrim(bid_path) || s.bid != id) continue;
    ncells = s.cells.size();
    cells = std::make_shared<array1<int>>(s.cells);
    faces = std::make_shared<array1<int>>(s.faces);
    return;
  }
  diag_error(run.diag, "Could not read Boundary ID file: ", bid_file);
}

}  // namespace xur
