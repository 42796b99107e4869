#pragma once
// The key=value words by which the fixture tools are told what to write:
// reading them, and the value forms the tools share. A word that cannot be
// used throws `bad_description`; each tool prints it with its usage.

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace xur::tools {

struct bad_description {
  std::string why;
};

inline std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = text.find(sep, begin);
    parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return parts;
    begin = end + 1;
  }
}

// A finite number, the whole text of the value.
inline double number(const std::string& key, const std::string& text) {
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) {
    throw bad_description{key + ": not a number: " + text};
  }
  return v;
}

// Comma-separated numbers; exactly n of them when n is not 0.
inline std::vector<double> numbers(const std::string& key, const std::string& text, std::size_t n = 0) {
  std::vector<double> v;
  for (const std::string& part : split(text, ',')) v.push_back(number(key, part));
  if (n > 0 && v.size() != n) throw bad_description{key + ": give " + std::to_string(n) + " values"};
  return v;
}

// const:V, plane:V0,SX,SY or profile:V0,S1[,X1,S2,X2,S3...], evaluated at
// (x, y). A profile varies along x only, as a beach does across the shore:
// V0 at x = 0, changing by S1 per metre up to x = X1, by S2 from there up
// to X2, and so on; the last slope holds to the end of the grid.
struct plane {
  double v0 = 0.0, sx = 0.0, sy = 0.0;
  // The bends of a profile: from x on, the slope changes by ds.
  struct bend {
    double x, ds;
  };
  std::vector<bend> bends;
  double at(double x, double y) const {
    double v = v0 + sx * x + sy * y;
    for (const bend& b : bends) {
      if (x > b.x) v += b.ds * (x - b.x);
    }
    return v;
  }
};

inline plane field(const std::string& key, const std::string& text) {
  const auto colon = text.find(':');
  const std::string kind = text.substr(0, colon);
  const std::string rest = colon == std::string::npos ? std::string() : text.substr(colon + 1);
  if (kind == "const") return plane{number(key, rest), 0.0, 0.0, {}};
  if (kind == "plane") {
    const auto v = numbers(key, rest, 3);
    return plane{v[0], v[1], v[2], {}};
  }
  if (kind == "profile") {
    const auto v = numbers(key, rest);
    if (v.size() < 2 || v.size() % 2 != 0) {
      throw bad_description{key + ": give profile:V0,S1 and then pairs X,S (a bend and the slope beyond it)"};
    }
    plane p{v[0], v[1], 0.0, {}};
    double last_x = 0.0, last_s = v[1];
    for (std::size_t k = 2; k + 1 < v.size(); k += 2) {
      if (!(v[k] > last_x)) throw bad_description{key + ": the bends must lie beyond 0 and each beyond the last"};
      p.bends.push_back({v[k], v[k + 1] - last_s});
      last_x = v[k];
      last_s = v[k + 1];
    }
    return p;
  }
  throw bad_description{key + ": give const:V, plane:V0,SX,SY or profile:V0,S1[,X1,S2...]"};
}

// The words of a command line: keys given once, and keys that may repeat
// (kept in their order). Unknown keys, words without "=" and keys given
// twice are refused.
struct description_words {
  std::map<std::string, std::string> single;
  std::map<std::string, std::vector<std::string>> repeated;

  bool has(const std::string& key) const { return single.count(key) > 0; }
  const std::string& operator[](const std::string& key) const { return single.at(key); }
  std::vector<std::string> all(const std::string& key) const {
    const auto it = repeated.find(key);
    return it == repeated.end() ? std::vector<std::string>() : it->second;
  }
};

inline description_words read_words(int argc, char** argv, std::initializer_list<const char*> single_keys,
                                    std::initializer_list<const char*> repeat_keys = {}) {
  description_words w;
  for (int a = 1; a < argc; ++a) {
    const std::string word = argv[a];
    const auto eq = word.find('=');
    if (eq == std::string::npos || eq == 0) throw bad_description{"not a key=value word: " + word};
    const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
    bool repeatable = false, known = false;
    for (const char* k : repeat_keys) repeatable = repeatable || key == k;
    for (const char* k : single_keys) known = known || key == k;
    if (repeatable) {
      w.repeated[key].push_back(value);
    } else if (!known) {
      throw bad_description{"unknown key: " + key};
    } else if (!w.single.emplace(key, value).second) {
      throw bad_description{"given twice: " + key};
    }
  }
  return w;
}

}  // namespace xur::tools
