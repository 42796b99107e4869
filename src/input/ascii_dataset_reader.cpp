#include "input/ascii_dataset_reader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <type_traits>

#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"

namespace xur {

namespace {

constexpr int keyword_width = 37;

// The first item of a line, cut to 37 characters; empty for a line
// without items.
std::string line_keyword(const std::string& line) {
  free_input one(line);
  std::string word;
  if (one.read(word) != read_ok) return "";
  if (static_cast<int>(word.size()) > keyword_width) word.resize(keyword_width);
  return word;
}

// The value after the keyword on the line itself.
template <class T>
bool line_value(const std::string& line, T& value, int width = 0) {
  free_input one(line);
  std::string keyword;
  if (!one.start_read() || one.item(keyword) != read_ok) return false;
  T v{};
  int status = read_ok;
  if constexpr (std::is_same_v<T, std::string>) {
    status = one.item(v, width);
  } else {
    status = one.item(v);
  }
  if (status != read_ok || one.slash_ended()) return false;
  value = v;
  return true;
}

// The file being read: its name and size, for the messages and the bounds,
// and the number of the last line taken.
struct dataset_file {
  std::string name;
  std::int64_t bytes = 0;
  int line = 0;
};

// One free-format read of `count` values beginning on the next line; a
// count of 0 or less passes over one line.
// `check` sees each value with the number of its line.
template <class T, class C = void (*)(T, int)>
bool read_list(std::istream& in, dataset_file& f, std::int64_t count, std::vector<T>& out,
               C check = [](T, int) {}) {
  out.assign(static_cast<std::size_t>(count > 0 ? count : 0), T{});
  free_input list(in);
  const int before = f.line;
  const bool started = list.start_read();
  bool ok = started || count <= 0;
  for (std::size_t i = 0; started && ok && i < out.size(); ++i) {
    ok = list.item(out[i]) == read_ok && !list.slash_ended();
    if (ok) check(out[i], before + list.line_number());
  }
  f.line = before + list.line_number();
  return ok;
}

// The NAME of the block being read, looked for further on when no NAME
// line has come yet (the writer puts ND first): a message about the
// block's counts then says which dataset it is. Reads on to the block's
// end, so only a block that is about to be refused calls it.
std::string block_name(std::istream& in, const ascii_dataset_header& r) {
  if (!trimmed(r.name).empty()) return r.name;
  std::string line, name;
  while (std::getline(in, line)) {
    const std::string key = line_keyword(line);
    if (key == "ENDDS" || key == "BEGSCL" || key == "BEGVEC") break;
    if (key == "NAME" && line_value(line, name, 50)) return name;
  }
  return r.name;
}

// A dataset block after its BEGSCL or BEGVEC line, up to and including
// ENDDS. `components` is 1 for a scalar, 2 for a vector; the values of all
// steps gather in `flat`, point fastest, then component, then step.
void read_block(diag_state& d, std::istream& in, dataset_file& f, ascii_dataset_header& r, int components,
                std::vector<real>& flat, const char* failure) {
  auto fail = [&]() { diag_error(d, failure, r.name); };
  auto fail_at = [&](const std::string& why) {
    const std::string name = block_name(in, r);
    diag_error(d, failure, name, "  File: " + f.name, "  Line " + std::to_string(f.line) + ": " + why);
  };
  std::vector<real> times;
  std::vector<int> status;
  std::string line;
  while (true) {
    if (!std::getline(in, line)) fail();
    ++f.line;
    const std::string key = line_keyword(line);
    if (key == "OBJTYPE") {
      if (!line_value(line, r.objtype)) fail();
    } else if (key == "ND") {
      int nd = 0;
      if (!line_value(line, nd)) fail();
      // The values of earlier steps were read with the old count.
      if (r.ntimes > 0 && nd != r.nd) fail();
      // A step holds nd values per component: a count the file cannot hold
      // is refused before anything is sized from it.
      if (list_min_bytes(static_cast<std::int64_t>(nd) * components) > f.bytes) {
        fail_at("ND " + std::to_string(nd) + " cannot fit in the file's " + std::to_string(f.bytes) + " bytes");
      }
      r.nd = nd;
    } else if (key == "NC") {
      if (!line_value(line, r.nc)) fail();
    } else if (key == "NAME") {
      if (!line_value(line, r.name, 50)) fail();
    } else if (key == "RT_JULIAN") {
      if (!line_value(line, r.reftime)) fail();
      r.has_reftime = true;
    } else if (key == "TIMEUNITS") {
      if (!line_value(line, r.timeunits, 10)) fail();
    } else if (key == "TS") {
      free_input one(line);
      std::string keyword;
      int flag = 0;
      real time = 0.0f;
      if (one.read(keyword, flag, time) != read_ok || one.slash_ended()) fail();
      const int t = ++r.ntimes;
      r.istat = flag;
      times.push_back(time);
      const int nd = r.nd;
      const std::size_t points = static_cast<std::size_t>(nd > 0 ? nd : 0);
      if (flag == 1) {
        std::vector<int> flags;
        // The flags tell wet (1) from dry (0) and scale the velocities:
        // anything else is refused on the line where it stands.
        const auto flag_ok = [&](int v, int at) {
          if (v == 0 || v == 1) return;
          f.line = at;
          fail_at("status flag " + std::to_string(v) + " is neither 0 nor 1");
        };
        if (!read_list(in, f, nd, flags, flag_ok)) fail();
        status.resize(points * static_cast<std::size_t>(t), 0);
        std::copy(flags.begin(), flags.end(), status.end() - static_cast<std::ptrdiff_t>(flags.size()));
        r.status.resize(nd, t);
        r.status.vec() = status;
      }
      std::vector<real> step;
      if (!read_list(in, f, static_cast<std::int64_t>(components) * nd, step)) fail();
      // Points come as (x, y) pairs; the record keeps each component whole.
      for (int c = 0; c < components; ++c) {
        for (std::size_t i = 0; i < points; ++i) flat.push_back(step[i * components + c]);
      }
    } else if (key == "ENDDS") {
      break;
    }
  }
  r.times.resize(r.ntimes);
  r.times.vec() = times;
}

}  // namespace

ascii_datasets read_dataset_ascii(diag_state& d, const std::string& file) {
  ascii_datasets sets;
  dataset_file f{trimmed(file), file_size_bytes(trimmed(file)), 0};
  std::ifstream in = open_text_input(f.name);
  std::string line;
  while (std::getline(in, line)) {
    ++f.line;
    const std::string key = line_keyword(line);
    std::vector<real> flat;
    if (key == "BEGSCL") {
      ascii_scal_dataset& r = sets.scal.emplace_back();
      read_block(d, in, f, r, 1, flat, "Problem reading scalar dataset: ");
      r.values.resize(r.nd, r.ntimes);
      if (!r.values.empty()) r.values.vec() = std::move(flat);
    } else if (key == "BEGVEC") {
      ascii_vec_dataset& r = sets.vec.emplace_back();
      read_block(d, in, f, r, 2, flat, "Problem reading vector dataset: ");
      r.values.resize(r.nd, 2, r.ntimes);
      if (!r.values.empty()) r.values.vec() = std::move(flat);
    }
  }
  return sets;
}

}  // namespace xur
