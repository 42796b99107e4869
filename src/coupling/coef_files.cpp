/*
 * Gets the interpolation coefficients for both directions between the flow and wave grids, from a
 * saved file when it fits the run and otherwise from the builders, whose result is then saved.
 * Each direction first settles its extrapolation distance and computes a signature of the grids,
 * because both are compared with the file's opening records. A file that differs there or breaks
 * off is removed and rebuilt, one that does not look like a coefficient file stops the run
 * untouched, and one with an index out of range stops it too. Reader and writer share one framed
 * record layout, so their sequences of records must change together. The coefficient arrays must
 * have their sizes before either entry point is called.
 */
#include "coupling/coef_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "coupling/coef_builders.h"
#include "frame/fortran_format.h"
#include "frame/text_output.h"
#include "run/model_run.h"

namespace xur {

namespace {

using bytes = std::vector<unsigned char>;

// Appends the low byte first whatever the host's byte order: 7 becomes 07 00 00 00. The frame
// lengths, integers, reals and tags all pass through here.
void put_u32(bytes& b, std::uint32_t u) {
  for (int s = 0; s < 32; s += 8) b.push_back(static_cast<unsigned char>((u >> s) & 0xffu));
}
// Each byte is widened before its shift, so a top byte of 128 or more does not run into the sign
// bit of an int.
std::uint32_t get_u32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
// The bits are copied, not converted, so a real comes back from the file exactly as it was
// computed.
std::uint32_t bits_of(float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}
float float_of(std::uint32_t u) {
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}

// Sequential unformatted records: length, data, length. Each record is
// checked as it ends; the stream writes the bytes as they are (no line-end
// translation on the systems we build for).
class record_writer {
 public:
  record_writer(model_run& run, const std::string& path) : f_(coef_write_stop(run), path, text_mode::replace) {}
  void ints(std::initializer_list<std::int32_t> v) { ints(v.begin(), static_cast<int>(v.size())); }
  void ints(const std::int32_t* v, int n) {
    rec_.clear();
    for (int k = 0; k < n; ++k) put_u32(rec_, static_cast<std::uint32_t>(v[k]));
    flush();
  }
  void reals(const float* v, int n) {
    rec_.clear();
    for (int k = 0; k < n; ++k) put_u32(rec_, bits_of(v[k]));
    flush();
  }
  void close() { f_.close(); }

 private:
  // A coefficient file is whole or not there: one cut short by a failed
  // write is removed, so that no later run takes it up.
  static text_stop coef_write_stop(model_run& run) {
    // The run is captured by reference and must outlive the writer. Only a failed write removes
    // the file; on another failure what stands at the path is left alone.
    return [&run](text_failure what, const std::string& name, const std::string& reason) {
      if (what == text_failure::write) std::remove(name.c_str());
      diag_error(run.diag, "Could not write the interpolation coefficient file: " + name, "  " + reason);
    };
  }
  // Writes the byte count on both sides of the data: four integers give 16, the 16 data bytes,
  // then 16 again, 24 bytes in the file.
  void flush() {
    frame_.clear();
    put_u32(frame_, static_cast<std::uint32_t>(rec_.size()));
    std::ostream& out = f_.stream();
    out.write(reinterpret_cast<const char*>(frame_.data()), 4);
    out.write(reinterpret_cast<const char*>(rec_.data()), static_cast<std::streamsize>(rec_.size()));
    out.write(reinterpret_cast<const char*>(frame_.data()), 4);
    f_.end_record();
  }
  text_file f_;
  bytes rec_, frame_;  // kept between records, so that a record allocates nothing
};

class record_reader {
 public:
  explicit record_reader(const std::string& path) : f_(path, std::ios::binary) {}
  // The next record as exactly n integers (reals); false at the end of the
  // file, at a broken frame and at a record of another length.
  bool ints(int n, std::int32_t* v) {
    if (!next(n)) return false;
    for (int k = 0; k < n; ++k) v[k] = static_cast<std::int32_t>(get_u32(&rec_[4 * static_cast<std::size_t>(k)]));
    return true;
  }
  bool reals(int n, float* v) {
    if (!next(n)) return false;
    for (int k = 0; k < n; ++k) v[k] = float_of(get_u32(&rec_[4 * static_cast<std::size_t>(k)]));
    return true;
  }
  int record() const { return count_; }

 private:
  // Counts the record before reading it, so record() gives the 1-based number of the record just
  // tried, also when it fails. The length is compared with 4n before the buffer is resized, so a
  // damaged length cannot ask for a huge allocation.
  bool next(int n) {
    ++count_;
    unsigned char head[4], tail[4];
    if (!f_.read(reinterpret_cast<char*>(head), 4)) return false;
    const std::uint32_t len = get_u32(head);
    if (len != 4u * static_cast<std::uint32_t>(n)) return false;
    rec_.resize(len);
    if (!f_.read(reinterpret_cast<char*>(rec_.data()), len)) return false;
    if (!f_.read(reinterpret_cast<char*>(tail), 4)) return false;
    return get_u32(tail) == len;
  }
  std::ifstream f_;
  bytes rec_;
  int count_ = 0;
};

// What stands at the path of a coefficient file.
enum class coef_file_state {
  missing,
  ours,     // opens with a framed tag 6 or 7, or is empty: may be replaced
  foreign,  // anything else: never touched
};

// Decides from the first 12 bytes, the whole framed tag record: 4, then 6 or 7, then 4. Either tag
// passes for either direction; a file of the other direction is turned down later by read and
// replaced. A file of 1 to 11 bytes counts as foreign, as does a directory.
coef_file_state existing_file(const std::string& path) {
  std::error_code ec;
  const auto st = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(st)) return coef_file_state::missing;
  if (!std::filesystem::is_regular_file(st)) return coef_file_state::foreign;
  if (std::filesystem::file_size(path, ec) == 0 && !ec) return coef_file_state::ours;
  std::ifstream f(path, std::ios::binary);
  unsigned char b[12];
  if (!f.read(reinterpret_cast<char*>(b), 12)) return coef_file_state::foreign;
  const std::uint32_t tag = get_u32(b + 4);
  const bool framed = get_u32(b) == 4u && get_u32(b + 8) == 4u && (tag == 6u || tag == 7u);
  return framed ? coef_file_state::ours : coef_file_state::foreign;
}

[[noreturn]] void foreign_file(model_run& run, const std::string& path) {
  diag_error(run.diag, "Not an interpolation coefficient file: " + path,
             "  It is left as it is; move it away or rename it to run.");
}

[[noreturn]] void bad_record(model_run& run, const std::string& path, int record, const std::string& what) {
  diag_error(run.diag, "Invalid interpolation coefficient file: " + path,
             "  Record " + std::to_string(record) + ": " + what);
}

// Checks an existing file and removes it unless it holds coefficients of
// this run; true when the coefficients were read.
template <class Reader>
bool reuse_or_remove(model_run& run, const std::string& path, Reader read) {
  switch (existing_file(path)) {
    case coef_file_state::missing:
      return false;
    case coef_file_state::foreign:
      // Does not return, so control never falls into the next case.
      foreign_file(run, path);
    case coef_file_state::ours:
      break;
  }
  // The reader lives inside read, so the file is closed again before it is removed. An invalid
  // index ends the run inside read, and that file stays in place.
  if (read()) return true;
  std::remove(path.c_str());
  return false;
}

std::string distance_line(real dist) { return (ff::list() << "   Extrapolation distance: " << dist << " m").str(); }

// A running 32-bit hash: xor in a byte, then multiply, wrapping on overflow. The result depends on
// the order of the values, so reordering the calls in coef_signature makes existing files count as
// out of date.
struct fnv1a {
  std::uint32_t h = 2166136261u;
  void add(std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) {
      h ^= (v >> s) & 0xffu;
      h *= 16777619u;
    }
  }
  // Hashes the bit pattern, so a change in the last bit counts, and 0 and -0 differ.
  void add(float v) { add(bits_of(v)); }
  // Without this overload an int argument would be ambiguous between the unsigned and the float
  // one.
  void add(int v) { add(static_cast<std::uint32_t>(v)); }
};

}  // namespace

// Condenses the positions of both grids into one number, so that a moved or turned grid with
// unchanged cell counts still invalidates the file.
std::int32_t coef_signature(const model_run& run, bool flow_to_wave) {
  const wave_grid_fields& e = run.coupling.wave_grid;
  const grid_geometry& g = run.geometry;
  fnv1a s;
  s.add(e.wave_x0), s.add(e.wave_y0), s.add(e.wave_azimuth);
  for (real d : e.dx_wg) s.add(d);
  for (real d : e.dy_wg) s.add(d);
  s.add(run.grid.x_origin), s.add(run.grid.y_origin), s.add(run.grid.grid_angle);
  // Ghost cells are included, and the loop stops at the shortest array, so it does not read past
  // the coordinates.
  for (int k = 1; k <= std::min({g.ncellsD, g.x.size(), g.y.size()}); ++k) s.add(g.x(k)), s.add(g.y(k));
  // Only the flow-to-wave result depends on which cells lie on boundary strings; a changed string
  // leaves the wave-to-flow file usable. Each string's length goes in before its cells, so {5, 6},
  // {7} (2 5 6 1 7) differs from {5}, {6, 7} (1 5 2 6 7).
  if (flow_to_wave) {
    for (int b = 1; b <= std::min(run.bnd.nbndstr, run.bnd.bnd_string.size()); ++b) {
      const bnd_string_record& r = run.bnd.bnd_string(b);
      s.add(r.ncells);
      for (int m = 1; m <= std::min(r.ncells, r.cells.size()); ++m) s.add(r.cells(m));
    }
  }
  return static_cast<std::int32_t>(s.h);
}

void intp_coef_flwav(model_run& run) {
  run_control& c = run.control;
  const grid_geometry& g = run.geometry;
  wave_grid_fields& e = run.coupling.wave_grid;
  const std::string& path = e.coef_file_flwav;
  const int ni = e.wave_ni, nj = e.wave_nj, ncellmax = e.flwav_cells.ncellmax();
  // Must come before dist is taken and the file compared. The automatic distance is twice the side
  // of a square of mean cell area: 400 m^2 gives 40 m. It is stored back in the run's controls.
  if (c.flwav_extrap_method == extrap_distance_auto) c.flwav_extrap_dist = 2.0f * std::sqrt(g.area_mean);
  const real dist = c.flwav_extrap_dist;
  const std::int32_t signature = coef_signature(run, true);

  // False means the file does not fit or breaks off, and leads to a rebuild. An index out of range
  // in a file whose opening records all match stops the run instead.
  auto read = [&]() {
    record_reader r(path);
    std::int32_t v[4];
    float d = 0.0f;
    if (!r.ints(1, v) || v[0] != 7) return false;
    if (!r.ints(1, v) || v[0] != run.grid.grid_mod_number) return false;
    if (!r.ints(4, v) || v[0] != g.ncells || v[1] != g.ncellsD || v[2] != ni || v[3] != nj) return false;
    // Written as a negated comparison so that a NaN distance is rejected as well.
    if (!r.reals(1, &d) || !(std::fabs(d - dist) < 0.001f)) return false;
    if (!r.ints(1, v) || v[0] != ncellmax) return false;
    if (!r.ints(1, v) || v[0] != signature) return false;
    diag_message(run.diag, "", "Reading flow-to-wave interpolation coefficients", "");
    std::vector<std::int32_t> cells(static_cast<std::size_t>(std::max(ncellmax, 1)));
    std::vector<float> w(cells.size());
    for (int i = 1; i <= ni; ++i) {
      for (int j = 1; j <= nj; ++j) {
        if (!r.ints(1, v)) return false;
        const int n = v[0];
        if (n < -1 || n > ncellmax) {
          bad_record(run, path, r.record(),
                     "a point drawing on " + std::to_string(n) + " cells (-1 to " + std::to_string(ncellmax) + ")");
        }
        // Points with n of 0 or -1 still carry one cell and one weight, so no point has empty
        // records. With n = 4 the three records hold 1, 4 and 4 values.
        const int m = std::max(n, 1);
        if (!r.ints(m, cells.data())) return false;
        // Cell 0 is accepted only for extrapolated points, where it means that there is no source
        // cell. Points with n of 1 or more must name real cells, ghost cells included.
        const int lowest = n >= 1 ? 1 : 0;
        for (int k = 0; k < m; ++k) {
          if (cells[k] < lowest || cells[k] > g.ncellsD) {
            bad_record(run, path, r.record(),
                       "cell " + std::to_string(cells[k]) + " outside " + std::to_string(lowest) + " to " +
                           std::to_string(g.ncellsD));
          }
        }
        if (!r.reals(m, w.data())) return false;
        // Stored only once all three records of the point have been read and checked.
        e.flwav_cells(0, i, j) = n;
        for (int k = 1; k <= m; ++k) e.flwav_cells(k, i, j) = cells[k - 1], e.flwav_weights(k, i, j) = w[k - 1];
      }
    }
    return true;
  };
  if (reuse_or_remove(run, path, read)) return;

  diag_message(run.diag, "", "Calculating flow-to-wave interpolation coefficients", distance_line(dist));
  if (g.ncellsimple > 0) {
    flwav_build_regular(run);
  } else if (grid_is_mesh(g)) {
    flwav_build_polygon(run);
  } else {
    // A grid of neither kind gets zero counts, cells and weights, which are saved and read back
    // like other coefficients.
    e.flwav_cells.fill(0);
    e.flwav_weights.fill(0.0f);
  }

  diag_message(run.diag, "", "Saving flow-to-wave interpolation coefficients", "");
  record_writer out(run, path);
  // Same order and lengths as read expects: tag, grid modification number, sizes, distance,
  // ncellmax, signature, then three records per point with j running fastest.
  out.ints({7});
  out.ints({run.grid.grid_mod_number});
  out.ints({g.ncells, g.ncellsD, ni, nj});
  out.reals(&dist, 1);
  out.ints({ncellmax});
  out.ints({signature});
  std::vector<std::int32_t> cells(static_cast<std::size_t>(std::max(ncellmax, 1)));
  std::vector<float> w(cells.size());
  for (int i = 1; i <= ni; ++i) {
    for (int j = 1; j <= nj; ++j) {
      const int n = e.flwav_cells(0, i, j), m = std::max(n, 1);
      for (int k = 1; k <= m; ++k) cells[k - 1] = e.flwav_cells(k, i, j), w[k - 1] = e.flwav_weights(k, i, j);
      out.ints({n});
      out.ints(cells.data(), m);
      out.reals(w.data(), m);
    }
  }
  out.close();
}

void intp_coef_wavfl(model_run& run) {
  run_control& c = run.control;
  const grid_geometry& g = run.geometry;
  const wave_grid_fields& e = run.coupling.wave_grid;
  wave_on_flow& wf = run.coupling.waves;
  const std::string& path = e.coef_file_wavfl;
  const int ni = e.wave_ni, nj = e.wave_nj, nd = g.ncellsD;
  // The automatic distance is twice the largest wave cell size in either direction: widths of 50
  // and 80 m with heights of 60 m give 160 m.
  if (c.wavfl_extrap_method == extrap_distance_auto) {
    real m = 0.0f;
    for (real d : e.dx_wg) m = std::max(m, d);
    for (real d : e.dy_wg) m = std::max(m, d);
    c.wavfl_extrap_dist = 2.0f * m;
  }
  const real dist = c.wavfl_extrap_dist;
  const std::int32_t signature = coef_signature(run, false);

  auto read = [&]() {
    record_reader r(path);
    std::int32_t v[4];
    float d = 0.0f, w[4];
    if (!r.ints(1, v) || v[0] != 6) return false;
    if (!r.ints(1, v) || v[0] != run.grid.grid_mod_number) return false;
    if (!r.ints(4, v) || v[0] != g.ncells || v[1] != nd || v[2] != ni || v[3] != nj) return false;
    // From 1024 m upwards neighbouring single-precision values lie more than 0.0001 m apart, so
    // there only an equal distance passes.
    if (!r.reals(1, &d) || !(std::fabs(d - dist) < 0.0001f)) return false;
    if (!r.ints(1, v) || v[0] != signature) return false;
    diag_message(run.diag, "", "Reading wave-to-flow interpolation coefficients", "");
    for (int k = 1; k <= nd; ++k) {
      if (!r.ints(2, v)) return false;
      // Negative indices are valid, marking a cell outside the wave grid with its nearest point,
      // and (0, 0) comes from a grid of neither kind; so only the magnitude is checked. The 64-bit
      // absolute value also holds for the lowest 32-bit integer, whose negative does not fit in 32
      // bits.
      if (std::llabs(v[0]) > ni || std::llabs(v[1]) > nj) {
        bad_record(run, path, r.record(),
                   "wave point (" + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ") beyond the " +
                       std::to_string(ni) + " x " + std::to_string(nj) + " wave grid");
      }
      if (!r.reals(4, w)) return false;
      wf.wavfl_ij(1, k) = v[0], wf.wavfl_ij(2, k) = v[1];
      for (int m = 1; m <= 4; ++m) wf.wavfl_weights(m, k) = w[m - 1];
    }
    return true;
  };
  if (reuse_or_remove(run, path, read)) return;

  diag_message(run.diag, "Calculating wave-to-flow interpolation coefficients", distance_line(dist));
  if (g.ncellsimple > 0) {
    wavfl_build_regular(run);
  } else if (grid_is_mesh(g)) {
    wavfl_build_polygon(run);
  } else {
    wf.wavfl_ij.fill(0);
    wf.wavfl_weights.fill(0.0f);
  }

  diag_message(run.diag, "", "Saving wave-to-flow interpolation coefficients", "");
  record_writer out(run, path);
  out.ints({6});
  out.ints({run.grid.grid_mod_number});
  out.ints({g.ncells, nd, ni, nj});
  out.reals(&dist, 1);
  out.ints({signature});
  // Two records per flow cell, ghost cells included: the index pair, then always four weights,
  // which is why this file needs no count per cell and no ncellmax.
  for (int k = 1; k <= nd; ++k) {
    out.ints({wf.wavfl_ij(1, k), wf.wavfl_ij(2, k)});
    const float w[4] = {wf.wavfl_weights(1, k), wf.wavfl_weights(2, k), wf.wavfl_weights(3, k), wf.wavfl_weights(4, k)};
    out.reals(w, 4);
  }
  out.close();
}

}  // namespace xur
