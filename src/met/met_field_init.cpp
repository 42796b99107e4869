// The set-up of the gridded wind and pressure forcing and the wind-to-flow
// coefficient file.
//
// The coefficient file is a sequential unformatted file as gfortran writes
// it: every record framed by its length in bytes before and after it, all
// integers 4-byte and reals 4-byte IEEE, little-endian on any host:
//   1  the tag (coef_tag)
//   2  ncells, ncellsD, wind-grid rows, wind-grid columns
//   3  the two 32-bit halves of a fingerprint of the converted wind-grid
//      nodes and of the cell centres searched
//   then per flow cell k = 1 .. ncellsD two records: the wind-grid cell
//   (row, column), and the weights (1,1), (2,1), (1,2), (2,2).
// A file whose first record is a tag of this file's kinds (1 to coef_tag) is
// one of ours: when it does not fit the grids, or cannot be read to its end,
// it is rebuilt. Anything else of that name is left as it is and stops the
// run.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/input_files.h"
#include "frame/listing_files.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "frame/text_output.h"
#include "grid/projection.h"
#include "met/met_field.h"
#include "met/met_file_readers.h"
#include "met/met_forcing.h"
#include "met/wind_grid_interp.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr std::int32_t coef_tag = 5;
const char* const coef_name = "Intpcoef_wndfl.bin";

// A name without a directory lies in the card file's folder.
void resolve(std::string& name, const std::string& flow_path) {
  name = trimmed(name);
  if (split_path(name).directory.empty() && !trimmed(flow_path).empty()) name = trimmed(flow_path) + name;
}

void require_file(diag_state& d, const std::string& name, const char* message) {
  if (!file_exists(name)) diag_error(d, message, name);
}

// --- the coefficient file -------------------------------------------------

std::uint32_t get_u32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void put_u32(std::string& out, std::uint32_t v) {
  for (int b = 0; b < 4; ++b) out += static_cast<char>((v >> (8 * b)) & 0xffu);
}

std::uint32_t bits_of(real v) {
  std::uint32_t u = 0;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

real real_of_bits(std::uint32_t u) {
  real v = 0.0f;
  std::memcpy(&v, &u, sizeof v);
  return v;
}

// The records of a file in turn; a record whose framing disagrees ends them.
class record_reader {
 public:
  explicit record_reader(const std::vector<unsigned char>& bytes) : b_(bytes) {}
  // The next record of exactly `words` 4-byte words; false otherwise.
  bool next(int words, std::uint32_t* out) {
    const std::size_t len = static_cast<std::size_t>(words) * 4u;
    if (b_.size() - pos_ < len + 8u) return false;
    const unsigned char* p = b_.data() + pos_;
    if (get_u32(p) != len || get_u32(p + 4 + len) != len) return false;
    for (int w = 0; w < words; ++w) out[w] = get_u32(p + 4 + 4 * w);
    pos_ += len + 8u;
    return true;
  }
  bool at_end() const { return pos_ == b_.size(); }

 private:
  const std::vector<unsigned char>& b_;
  std::size_t pos_ = 0;
};

void put_record(std::string& out, std::initializer_list<std::uint32_t> words) {
  const auto len = static_cast<std::uint32_t>(words.size() * 4u);
  put_u32(out, len);
  for (std::uint32_t w : words) put_u32(out, w);
  put_u32(out, len);
}

std::vector<unsigned char> file_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True when the file begins with the tag record of a coefficient file.
bool is_coef_file(const std::vector<unsigned char>& bytes, std::uint32_t& tag) {
  record_reader r(bytes);
  return r.next(1, &tag) && tag >= 1 && tag <= static_cast<std::uint32_t>(coef_tag);
}

// FNV-1a over the node coordinates and the points searched.
std::uint64_t fingerprint(const array2<real>& xg, const array2<real>& yg, int n, const array1<real>& px,
                          const array1<real>& py) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&](real v) {
    const std::uint32_t u = bits_of(v);
    for (int b = 0; b < 4; ++b) {
      h ^= (u >> (8 * b)) & 0xffu;
      h *= 1099511628211ull;
    }
  };
  for (int j = 1; j <= xg.size2(); ++j)
    for (int i = 1; i <= xg.size1(); ++i) add(xg(i, j)), add(yg(i, j));
  for (int k = 1; k <= n; ++k) add(px(k)), add(py(k));
  return h;
}

struct coef_context {
  std::string file;
  int ncells, ncellsD, rows, cols;
  std::uint64_t print;
};

// Reads the coefficients when the file was written for these grids; false
// when it must be rebuilt. The "Reading" message comes once the head fits.
bool read_coef_file(diag_state& d, const coef_context& c, const std::vector<unsigned char>& bytes,
                    array2<int>& cell, array3<real>& wgt) {
  record_reader r(bytes);
  std::uint32_t w[4];
  if (!r.next(1, w) || w[0] != static_cast<std::uint32_t>(coef_tag)) return false;
  if (!r.next(4, w) || static_cast<int>(w[0]) != c.ncells || static_cast<int>(w[1]) != c.ncellsD ||
      static_cast<int>(w[2]) != c.rows || static_cast<int>(w[3]) != c.cols)
    return false;
  if (!r.next(2, w) || w[0] != static_cast<std::uint32_t>(c.print & 0xffffffffu) ||
      w[1] != static_cast<std::uint32_t>(c.print >> 32))
    return false;
  // Every record the head promises must be there before anything is taken.
  if (bytes.size() != 12u + 24u + 16u + static_cast<std::size_t>(c.ncellsD) * (16u + 24u)) return false;
  diag_message(d, "", " Reading wind-to-flow interpolation coefficients", "");
  for (int k = 1; k <= c.ncellsD; ++k) {
    if (!r.next(2, w)) return false;
    const int i = static_cast<int>(w[0]), j = static_cast<int>(w[1]);
    const bool none = i == 0 && j == 0;
    if (!none && (i < 1 || i > c.rows - 1 || j < 1 || j > c.cols - 1)) return false;
    cell(1, k) = i, cell(2, k) = j;
    if (!r.next(4, w)) return false;
    const real v[4] = {real_of_bits(w[0]), real_of_bits(w[1]), real_of_bits(w[2]), real_of_bits(w[3])};
    for (real x : v)
      if (!(x >= -0.01f && x <= 1.01f)) return false;
    wgt(1, 1, k) = v[0], wgt(2, 1, k) = v[1], wgt(1, 2, k) = v[2], wgt(2, 2, k) = v[3];
  }
  return r.at_end();
}

void write_coef_file(diag_state& d, const coef_context& c, const array2<int>& cell, const array3<real>& wgt) {
  std::string out;
  out.reserve(52u + static_cast<std::size_t>(c.ncellsD) * 40u);
  put_record(out, {static_cast<std::uint32_t>(coef_tag)});
  put_record(out, {static_cast<std::uint32_t>(c.ncells), static_cast<std::uint32_t>(c.ncellsD),
                   static_cast<std::uint32_t>(c.rows), static_cast<std::uint32_t>(c.cols)});
  put_record(out, {static_cast<std::uint32_t>(c.print & 0xffffffffu), static_cast<std::uint32_t>(c.print >> 32)});
  for (int k = 1; k <= c.ncellsD; ++k) {
    put_record(out, {static_cast<std::uint32_t>(cell(1, k)), static_cast<std::uint32_t>(cell(2, k))});
    put_record(out, {bits_of(wgt(1, 1, k)), bits_of(wgt(2, 1, k)), bits_of(wgt(1, 2, k)), bits_of(wgt(2, 2, k))});
  }
  // Written whole under a temporary name, then renamed over the old file.
  const std::string temporary = c.file + ".writing";
  std::uint32_t tag = 0;
  if (path_exists(temporary) && !is_coef_file(file_bytes(temporary), tag)) {
    diag_error(d, "Could not write wind-to-flow interpolation coefficient file: " + c.file,
               "  A file that is not a coefficient file stands at " + temporary);
  }
  {
    // Stops name the file the run asked for; a temporary made and not
    // written into is taken away again.
    text_file f([&](text_failure, const std::string&, const std::string& reason) {
      diag_error(d, "Could not write wind-to-flow interpolation coefficient file: " + c.file, "  " + reason);
    }, temporary, text_mode::replace);
    f.stream().write(out.data(), static_cast<std::streamsize>(out.size()));
    f.end_record();
    f.close();
  }
  std::error_code ec;
  std::filesystem::rename(temporary, c.file, ec);
  if (ec) diag_error(d, "Could not write wind-to-flow interpolation coefficient file: " + c.file, "  " + ec.message());
}

// --- the wind grid -------------------------------------------------------

void oceanweather_grid(model_run& run) {
  met_params& m = run.met.settings;
  resolve(m.wind_file, run.files.flow_path);
  require_file(run.diag, m.wind_file, "Could not find wind/pressure file: ");
  std::ifstream in = open_text_input(m.wind_file);
  std::string line;
  int ny = 0, nx = 0;
  double dx = 0, dy = 0, ysouth = 0, xleft = 0;
  if (!std::getline(in, line) || !std::getline(in, line) || !fixed_int(line, 6, 4, ny) ||
      !fixed_int(line, 16, 4, nx) || !fixed_real(line, 23, 6, 4, dx) || !fixed_real(line, 32, 6, 4, dy) ||
      !fixed_real(line, 44, 6, 4, ysouth) || !fixed_real(line, 58, 6, 4, xleft))
    diag_error(run.diag, "Problem reading wind grid from Oceanweather file");
  // A snapshot holds both wind components at every node: a grid the file
  // cannot hold once is refused before anything is sized from it.
  const std::int64_t bytes = file_size_bytes(m.wind_file);
  if (ny > 0 && nx > 0 && list_min_bytes(2 * static_cast<std::int64_t>(ny) * nx) > bytes) {
    diag_error(run.diag, "Problem reading wind grid from Oceanweather file", "  File: " + m.wind_file,
               "  Line 2: " + std::to_string(ny) + " rows by " + std::to_string(nx) + " columns cannot fit in its " +
                   std::to_string(bytes) + " bytes");
  }
  m.wind_grid_ny = ny, m.wind_grid_nx = nx;
  m.wind_grid_dx = static_cast<real>(dx), m.wind_grid_dy = static_cast<real>(dy);
  m.wind_grid_xleft = static_cast<real>(xleft);
  m.wind_grid_ytop = static_cast<real>((ny - 1) * dy + ysouth);
  // Oceanweather grids are longitude and latitude on NAD83.
  m.met_proj = proj_record{};
  m.met_proj.hdatum = proj_code::nad83, m.met_proj.hsystem = proj_code::geographic, m.met_proj.hzone = 0;
  m.met_proj.hunits = proj_code::degrees, m.met_proj.vdatum = 9, m.met_proj.vunits = 2, m.met_proj.voffset = 0.0f;
}

void read_coordinate_file(model_run& run, met_field_state& s) {
  met_params& m = run.met.settings;
  resolve(m.wind_xy_file, run.files.flow_path);
  require_file(run.diag, m.wind_xy_file, "Could not find wind location/coordinate file: ");
  std::ifstream f = open_text_input(m.wind_xy_file);
  free_input in(f);
  for (int i = 1; i <= m.wind_grid_ny; ++i) {
    for (int j = 1; j <= m.wind_grid_nx; ++j) {
      const int status = in.read(s.wind_grid_x(i, j), s.wind_grid_y(i, j));
      if (status != read_ok || in.slash_ended()) {
        diag_error(run.diag, "Problem reading wind location/coordinate file: ", m.wind_xy_file,
                   "  Line " + std::to_string(in.line_number()));
      }
    }
  }
}

// One line of the wind grid file: a node's x and y and the anemometer
// height, list-directed.
std::string wind_grid_line(real x, real y, real height) { return ff::list() << x << y << height; }

// A line as wind_grid_line writes it: three numbers that read back as
// floats (list-directed output keeps every digit of a float) and written
// again give the line itself.
bool is_wind_grid_line(const std::string& line) {
  double v[3] = {};
  return parse_reals_line(line, 3, v) &&
         wind_grid_line(static_cast<real>(v[0]), static_cast<real>(v[1]), static_cast<real>(v[2])) == line;
}

// The nodes of the wind grid, for a look at where the wind comes from. An
// earlier wind grid file is replaced; any other file of that name (the
// run's own diagnostic file, a user's data) is kept and stops the run.
void write_wind_grid_file(model_run& run, const met_field_state& s) {
  met_params& m = run.met.settings;
  resolve(m.wind_grid_file, run.files.flow_path);
  refuse_output_over_input(run.diag, run.files.inputs, "OUTPUT_WIND_PRESSURE_GRID_FILE", m.wind_grid_file);
  refuse_foreign_listing(run.diag, "OUTPUT_WIND_PRESSURE_GRID_FILE", "a wind grid file of XUR", m.wind_grid_file,
                         is_wind_grid_line);
  text_file f(run.diag, m.wind_grid_file, text_mode::replace);
  for (int i = 1; i <= m.wind_grid_ny; ++i) {
    for (int j = 1; j <= m.wind_grid_nx; ++j)
      f << wind_grid_line(s.wind_grid_x(i, j), s.wind_grid_y(i, j), m.anemometer_height) << '\n';
    f.end_record();
  }
  f.close();
}

void coefficients(model_run& run, met_field_state& s) {
  const met_params& m = run.met.settings;
  const grid_geometry& g = run.geometry;
  diag_state& d = run.diag;
  const array1<real>& px = g.x_global;
  const array1<real>& py = g.y_global;
  const coef_context c{m.wind_coef_file, g.ncells, g.ncellsD, m.wind_grid_ny, m.wind_grid_nx,
                       fingerprint(s.wind_grid_x, s.wind_grid_y, g.ncellsD, px, py)};
  s.coef_searched = false;
  if (path_exists(c.file)) {
    const std::vector<unsigned char> bytes = file_bytes(c.file);
    std::uint32_t tag = 0;
    if (!is_coef_file(bytes, tag)) {
      diag_error(d, "Not a wind-to-flow interpolation coefficient file: " + c.file,
                 "  Move it away or delete it, and the run will write its coefficients there");
    }
    if (read_coef_file(d, c, bytes, s.wind_interp_cell, s.wind_interp_wgt)) return;
  }
  diag_message(d, "", " Calculating wind-to-flow interpolation coefficients", "");
  s.wind_interp_cell.fill(0);
  s.wind_interp_wgt.fill(0.0f);
  find_wind_grid_cell(d, s.wind_grid_x, s.wind_grid_y, g.ncellsD, px, py, s.wind_interp_cell, s.wind_interp_wgt);
  s.coef_searched = true;
  diag_message(d, "", " Saving wind-to-flow interpolation coefficients", "");
  write_coef_file(d, c, s.wind_interp_cell, s.wind_interp_wgt);
}

void open_at_start(diag_state& d, met_file& f, const std::string& name, bool skip_first, const char* what) {
  if (f.in.is_open()) f.in.close();
  f.in.clear();
  f.name = name;
  f.in = open_text_input(name);
  if (!f.in) diag_error(d, std::string("Could not open ") + what + ": ", name);
  std::string line;
  if (skip_first && !std::getline(f.in, line)) diag_error(d, std::string("Problem reading ") + what + ": ", name);
}

}  // namespace

void met_field_init(model_run& run) {
  met_params& m = run.met.settings;
  met_pres_vars& mp = run.met.pressure;
  met_field_state& s = run.met.gridded;
  const grid_geometry& g = run.geometry;
  diag_state& d = run.diag;
  const int nd = g.ncellsD;

  if (mp.pres_field_on && !m.wind_field_on)
    diag_error(d, "Cannot have variable pressure field without variable wind field");
  if (trimmed(m.wind_path).empty()) m.wind_path = run.files.flow_path;
  m.wind_coef_file = trimmed(m.wind_path) + coef_name;
  if (!mp.default_pressure_given) mp.default_pressure = m.ambient_pressure;

  s.wind_interp_cell.resize(2, nd, 0);
  s.wind_interp_wgt.resize(2, 2, nd, 0.0f);

  if (m.wind_field_type == field_oceanweather) oceanweather_grid(run);
  if (m.wind_grid_ny < 1 || m.wind_grid_nx < 1) diag_error(d, "Must specify wind grid size");
  const int ny = m.wind_grid_ny, nx = m.wind_grid_nx;

  s.wind_grid_x.resize(ny, nx);
  s.wind_grid_y.resize(ny, nx);
  if (m.wind_xy_file_on) {
    read_coordinate_file(run, s);
  } else {
    for (int j = 1; j <= nx; ++j) {
      for (int i = 1; i <= ny; ++i) {
        s.wind_grid_x(i, j) = m.wind_grid_xleft + static_cast<real>(j - 1) * m.wind_grid_dx;
        s.wind_grid_y(i, j) = m.wind_grid_ytop - static_cast<real>(i - 1) * m.wind_grid_dy;
      }
    }
  }

  const proj_record& to = run.grid.grid_proj;
  if (m.met_proj.hsystem != to.hsystem || m.met_proj.hzone != to.hzone || m.met_proj.hunits != to.hunits)
    convert_projection(run, m.met_proj, to, ny * nx, s.wind_grid_x.data(), s.wind_grid_y.data());

  if (m.wind_grid_output) write_wind_grid_file(run, s);
  coefficients(run, s);

  // A single file holds pressures whether or not they are used.
  if (m.wind_field_type == field_single || m.wind_field_type == field_stress_single)
    s.wind_grid_p.resize(ny, nx, 0.0f);
  if (m.wind_field_on) {
    s.wind_grid_u.resize(ny, nx, 0.0f);
    s.wind_grid_v.resize(ny, nx, 0.0f);
    for (array1<real>* a : {&s.windx1, &s.windy1, &s.windx2, &s.windy2}) a->resize(nd, 0.0f);
    // The per-cell wind and stress; kept when the initialisation has already
    // made them.
    met_fields& f = run.met.fields;
    for (array1<real>* a : {&f.windx, &f.windy, &f.tauwindx, &f.tauwindy})
      if (a->size() != nd) a->resize(nd, 0.0f);
  }
  if (mp.pres_field_on) {
    s.wind_grid_p.resize(ny, nx, 0.0f);
    met_fields& f = run.met.fields;
    for (array1<real>* a : {&f.pressatm, &s.pressatm1, &s.pressatm2, &f.pressatm_gradx, &f.pressatm_grady})
      a->resize(nd, 0.0f);
  }

  resolve(m.wind_file, run.files.flow_path);
  require_file(d, m.wind_file, "Could not find wind/pressure file: ");
  const bool oceanweather = m.wind_field_type == field_oceanweather;
  if (oceanweather && mp.pres_field_on) {
    resolve(m.pres_file, run.files.flow_path);
    require_file(d, m.pres_file, "Could not find pressure file: ");
  }
  open_at_start(d, s.wind_in, m.wind_file, oceanweather, "wind/pressure file");
  if (oceanweather && mp.pres_field_on) open_at_start(d, s.pres_in, m.pres_file, true, "pressure file");
  s.records_started = false;

  met_field_update(run);
}

}  // namespace xur
