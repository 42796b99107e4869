#include "input/ascii_dataset_reader.h"

#include <algorithm>
#include <fstream>
#include <type_traits>

#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"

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

// One free-format read of `count` values beginning on the next line; a
// count of 0 or less passes over one line.
template <class T>
bool read_list(std::istream& in, int count, std::vector<T>& out) {
  out.assign(count > 0 ? count : 0, T{});
  free_input list(in);
  if (!list.start_read()) return count <= 0 ? true : false;
  for (int i = 0; i < count; ++i) {
    if (list.item(out[i]) != read_ok || list.slash_ended()) return false;
  }
  return true;
}

// A dataset block after its BEGSCL or BEGVEC line, up to and including
// ENDDS. `components` is 1 for a scalar, 2 for a vector; the values of all
// steps gather in `flat`, point fastest, then component, then step.
void read_block(diag_state& d, std::istream& in, ascii_dataset_header& r, int components, std::vector<real>& flat,
                const char* failure) {
  auto fail = [&]() { diag_error(d, failure, r.name); };
  std::vector<real> times;
  std::vector<int> status;
  std::string line;
  while (true) {
    if (!std::getline(in, line)) fail();
    const std::string key = line_keyword(line);
    if (key == "OBJTYPE") {
      if (!line_value(line, r.objtype)) fail();
    } else if (key == "ND") {
      int nd = 0;
      if (!line_value(line, nd)) fail();
      // The values of earlier steps were read with the old count.
      if (r.ntimes > 0 && nd != r.nd) fail();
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
      if (flag == 1) {
        std::vector<int> flags;
        if (!read_list(in, nd, flags)) fail();
        status.resize(static_cast<std::size_t>(nd > 0 ? nd : 0) * t, 0);
        std::copy(flags.begin(), flags.end(), status.end() - flags.size());
        r.status.resize(nd, t);
        r.status.vec() = status;
      }
      std::vector<real> step;
      if (!read_list(in, components * nd, step)) fail();
      // Points come as (x, y) pairs; the record keeps each component whole.
      for (int c = 0; c < components; ++c) {
        for (int i = 0; i < nd; ++i) flat.push_back(step[static_cast<std::size_t>(i) * components + c]);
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
  std::ifstream in(trimmed(file));
  std::string line;
  while (std::getline(in, line)) {
    const std::string key = line_keyword(line);
    std::vector<real> flat;
    if (key == "BEGSCL") {
      ascii_scal_dataset& r = sets.scal.emplace_back();
      read_block(d, in, r, 1, flat, "Problem reading scalar dataset: ");
      r.values.resize(r.nd, r.ntimes);
      if (!r.values.empty()) r.values.vec() = std::move(flat);
    } else if (key == "BEGVEC") {
      ascii_vec_dataset& r = sets.vec.emplace_back();
      read_block(d, in, r, 2, flat, "Problem reading vector dataset: ");
      r.values.resize(r.nd, 2, r.ntimes);
      if (!r.values.empty()) r.values.vec() = std::move(flat);
    }
  }
  return sets;
}

}  // namespace xur
