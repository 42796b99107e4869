#pragma once
// ASCII dataset files: scalar (BEGSCL) and vector (BEGVEC) datasets on a set
// of points, each with its name, reference time and time steps:
//   DATASET / OBJTYPE "word"              file level, passed over
//   BEGSCL | BEGVEC
//   ND n / NC n / NAME "name" / RT_JULIAN jd / TIMEUNITS word / OBJTYPE n
//   TS flag time                           then, when flag is 1, n status
//                                          flags, then n values (vector: n
//                                          pairs x y), free-format
//   ENDDS
// Keywords are matched whole and in upper case; any other line is passed
// over.

#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct diag_state;

// The fields both kinds share.
struct ascii_dataset_header {
  std::string name;                  // NAME; blank when the block has none
  int objtype = 0;                   // OBJTYPE inside the block
  int nd = 0;                        // ND: values per step (points)
  int nc = 0;                        // NC, kept
  int ntimes = 0;                    // TS lines read
  bool has_reftime = false;          // an RT_JULIAN line was met
  real reftime = -1.0f;              // RT_JULIAN, a Julian day
  int istat = 0;                     // flag of the latest TS line
  array1<real> times;                // ntimes, as written on the TS lines
  std::string timeunits = "seconds";  // TIMEUNITS, not interpreted
  array2<int> status;                // nd by the last step with flag 1
};

struct ascii_scal_dataset : ascii_dataset_header {
  array2<real> values;  // nd by ntimes
};

struct ascii_vec_dataset : ascii_dataset_header {
  array3<real> values;  // nd by 2 by ntimes: point, component (x, y), step
};

struct ascii_datasets {
  std::vector<ascii_scal_dataset> scal;  // in file order
  std::vector<ascii_vec_dataset> vec;
  int nscal() const { return static_cast<int>(scal.size()); }
  int nvec() const { return static_cast<int>(vec.size()); }
};

// Reads every dataset of `file` (which the caller knows to exist). A block
// that cannot be read stops the run: "Problem reading scalar dataset: " (or
// vector) and the dataset's name. An ND that the file's size cannot hold
// and a status flag other than 0 or 1 stop it the same way, with the file
// and the line.
ascii_datasets read_dataset_ascii(diag_state& d, const std::string& file);

}  // namespace xur
