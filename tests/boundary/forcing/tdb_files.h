#pragma once
// Small tidal databases and atlases written by the tests in the layouts
// the readers take: an ADCIRC grid with its .tdb constants, and atlas
// files of one constituent.

#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

// The four-node, two-triangle database mesh over (-75.1..-74.9, 39.7..39.8).
inline std::string small_tdb_grid() {
  return "small database mesh\n2 4\n1 -75.1 39.7 10.0\n2 -74.9 39.7 10.0\n3 -74.9 39.8 10.0\n4 -75.1 39.8 10.0\n"
         "1 3 1 2 3\n2 3 1 3 4\n";
}

struct tdb_constituent {
  std::string name;
  double frequency;  // rad/s
};

// A .tdb file: every node has water-level amplitude `amp` and phase
// `phase` for every constituent, and currents (0.2 m/s, 90 degrees) in x
// and (0.3 m/s, 180 degrees) in y.
inline std::string tdb_text(const std::vector<tdb_constituent>& cons, int nodes, double amp = 0.1,
                            double phase = 0.0) {
  std::ostringstream s;
  s.precision(10);
  s << cons.size() << "\n";
  for (const auto& c : cons) s << c.frequency << " 0.0 0.0 " << c.name << "\n";
  s << nodes << "\n";
  for (int k = 1; k <= nodes; ++k) {
    s << k;
    for (std::size_t c = 0; c < cons.size(); ++c) s << " " << amp << " " << phase;
    s << "\n";
    for (std::size_t c = 0; c < cons.size(); ++c) s << " 0.2 90.0";
    s << "\n";
    for (std::size_t c = 0; c < cons.size(); ++c) s << " 0.3 180.0";
    s << "\n";
  }
  return s.str();
}

// An atlas file: nlon x nlat nodes from (lon_w, lat_s) by `step` degrees,
// amplitude (cm) and phase (degrees) of each node given by the functions,
// in blocks of 30 columns over columns 1..nlon - 1, FES2004's two extra
// records after each row when `fes2004`.
template <class A, class P>
std::string atlas_text(double lon_w, double lat_s, double step, int nlon, int nlat, A amp, P pha, bool fes2004,
                       double undef_amp = 999.0, double undef_pha = 999.0) {
  std::ostringstream s;
  s << lon_w << " " << lon_w + step * (nlon - 1) << "\n"
    << lat_s << " " << lat_s + step * (nlat - 1) << "\n"
    << step << " " << step << "\n"
    << nlon << " " << nlat << "\n"
    << undef_amp << " " << undef_pha << "\n";
  for (int j = 1; j <= nlat; ++j) {
    for (int first = 1; first <= nlon - 1; first += 30) {
      const int last = std::min(first + 29, nlon - 1);
      for (int i = first; i <= last; ++i) s << amp(i, j) << (i == last ? "\n" : " ");
      for (int i = first; i <= last; ++i) s << pha(i, j) << (i == last ? "\n" : " ");
    }
    if (fes2004) s << "0 0 0\n0 0 0\n";
  }
  return s.str();
}

// The working directory of the test, changed for one scope: the atlas
// readers leave their side files there.
struct working_dir {
  std::string saved;
  explicit working_dir(const std::string& path) {
    char buf[4096];
    saved = getcwd(buf, sizeof buf) ? buf : ".";
    if (chdir(path.c_str()) != 0) throw std::runtime_error("cannot enter " + path);
  }
  ~working_dir() {
    if (chdir(saved.c_str()) != 0) std::abort();
  }
};

}  // namespace xur::test
