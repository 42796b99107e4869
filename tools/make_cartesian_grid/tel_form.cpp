// The telescoping form of make_cartesian_grid.
//
//   tel=NAME.tel             the telescoping grid file to create (in place
//                            of out=)
//   ni=N nj=N dx= dy=        the coarse cells, as for the grid file
//   depth=const:D | plane:D0,SX,SY   depth (m, positive down) at each cell
//                            centre
//   refine=I1:I2,J1:J2       the coarse cells of that block are four cells of
//                            half their size each (repeatable)
//   land=I1:I2,J1:J2         the coarse cells of that block (and their quarters)
//                            are land: depth -999 (repeatable)
//   cellstring=west|east|south|north   that outer side as a cell string of the
//                            Boundary ID file bid=, from its south or west end
//                            (repeatable, the strings in the order given); no
//                            land cell along it
//   bid=FILE                 the Boundary ID file of the cell strings
//   cards=FILE               the card line TELESCOPING_FILE NAME.tel
//
// The records follow the coarse cells, i fastest; a refined cell gives four
// records in the order south-west, south-east, north-west, north-east. A
// record's neighbours are found on the raster of half cells: on a side
// that two cells of half its size share, the two slots name both (slots
// run clockwise round the cell: north west then east, east north then
// south, south east then west, west south then north); a side with one
// neighbour names it in its first slot. A cell may carry two cells on at
// most two of its sides. Files are never replaced.

#include "make_cartesian_grid/tel_form.h"

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "common/description_words.h"
#include "make_cartesian_grid/cell_words.h"

namespace xur::tools {

namespace {

const char* const tel_usage =
    "usage: make_cartesian_grid tel=NAME.tel ni=N nj=N dx=W[,W...] dy=H[,H...] "
    "depth=const:D|plane:D0,SX,SY|profile:D0,S1[,X1,S2...] [refine=I1:I2,J1:J2]... [land=I1:I2,J1:J2]... "
    "[cellstring=west|east|south|north]... [bid=FILE] [cards=FILE]";

struct tel_description {
  std::string tel, bid, cards;
  int ni = 0, nj = 0;
  std::vector<double> dx, dy;
  plane depth;
  std::vector<cell_block> refine, land;
  std::vector<std::string> sides;
};

tel_description parse_tel(int argc, char** argv) {
  const description_words words = read_words(argc, argv, {"tel", "ni", "nj", "dx", "dy", "depth", "bid", "cards"},
                                             {"refine", "land", "cellstring"});
  for (const char* k : {"tel", "ni", "nj", "dx", "dy", "depth"}) {
    if (!words.has(k)) throw bad_description{std::string("missing: ") + k};
  }
  tel_description d;
  d.tel = words["tel"];
  if (d.tel.size() < 5 || d.tel.compare(d.tel.size() - 4, 4, ".tel") != 0) {
    throw bad_description{"tel: give a file name ending in .tel"};
  }
  d.ni = count("ni", words["ni"]);
  d.nj = count("nj", words["nj"]);
  if (static_cast<long long>(d.ni) * d.nj > 2500000) throw bad_description{"ni * nj: too many cells"};
  d.dx = sizes("dx", words["dx"], d.ni);
  d.dy = sizes("dy", words["dy"], d.nj);
  d.depth = field("depth", words["depth"]);
  for (const std::string& r : words.all("refine")) d.refine.push_back(parse_block("refine", r, d.ni, d.nj));
  for (const std::string& l : words.all("land")) d.land.push_back(parse_block("land", l, d.ni, d.nj));
  for (const std::string& s : words.all("cellstring")) {
    if (s != "west" && s != "east" && s != "south" && s != "north") {
      throw bad_description{"cellstring: give west, east, south or north: " + s};
    }
    d.sides.push_back(s);
  }
  if (words.has("bid")) d.bid = words["bid"];
  if (!d.sides.empty() && d.bid.empty()) throw bad_description{"cellstring: give the file with bid="};
  if (d.sides.empty() && !d.bid.empty()) throw bad_description{"bid: no cellstring= to write"};
  if (words.has("cards")) {
    d.cards = words["cards"];
    if (d.cards.empty()) throw bad_description{"cards: no file name"};
  }
  if (d.cards == d.tel || d.bid == d.tel || (!d.bid.empty() && d.bid == d.cards)) {
    throw bad_description{"tel, bid and cards: give three different files"};
  }
  return d;
}

struct tel_files {
  std::string tel, bid;
};

tel_files tel_text(const tel_description& d) {
  const int ni = d.ni, nj = d.nj;
  auto in = [](const std::vector<cell_block>& blocks, int i, int j) {
    for (const cell_block& b : blocks) {
      if (b.has(i, j)) return true;
    }
    return false;
  };
  // The record of each half cell, (fi, fj) from (1, 1) to (2 ni, 2 nj).
  const int fni = 2 * ni, fnj = 2 * nj;
  std::vector<int> half(static_cast<std::size_t>(fni) * fnj, 0);
  auto at = [&](int fi, int fj) -> int& { return half[static_cast<std::size_t>(fj - 1) * fni + (fi - 1)]; };
  struct record {
    int fi, fj;    // its south-west half cell
    int span;      // half cells along each side: 2 coarse, 1 refined
    double x, y, w, h;
    bool land;
  };
  std::vector<record> records;
  double y0 = 0.0;
  for (int j = 1; j <= nj; ++j) {
    double x0 = 0.0;
    const double h = d.dy[static_cast<std::size_t>(j - 1)];
    for (int i = 1; i <= ni; ++i) {
      const double w = d.dx[static_cast<std::size_t>(i - 1)];
      const bool land = in(d.land, i, j);
      if (in(d.refine, i, j)) {
        for (int q = 0; q < 4; ++q) {
          const int di = q % 2, dj = q / 2;
          records.push_back({2 * i - 1 + di, 2 * j - 1 + dj, 1, x0 + (0.25 + 0.5 * di) * w,
                             y0 + (0.25 + 0.5 * dj) * h, w / 2, h / 2, land});
          at(2 * i - 1 + di, 2 * j - 1 + dj) = static_cast<int>(records.size());
        }
      } else {
        records.push_back({2 * i - 1, 2 * j - 1, 2, x0 + w / 2, y0 + h / 2, w, h, land});
        const int n = static_cast<int>(records.size());
        at(2 * i - 1, 2 * j - 1) = at(2 * i, 2 * j - 1) = at(2 * i - 1, 2 * j) = at(2 * i, 2 * j) = n;
      }
      x0 += w;
    }
    y0 += h;
  }
  auto rec = [&](int fi, int fj) { return fi < 1 || fj < 1 || fi > fni || fj > fnj ? 0 : at(fi, fj); };

  std::ostringstream out;
  out.precision(12);
  out << "telescoping grid of make_cartesian_grid\n0 0 0 " << records.size() << "\n";
  int n = 0;
  for (const record& r : records) {
    ++n;
    const int s = r.span, fi = r.fi, fj = r.fj;
    // The two half cells beyond each side, in slot order: north west, east;
    // east north, south; south east, west; west south, north.
    const int slots[8] = {rec(fi, fj + s),         rec(fi + s - 1, fj + s), rec(fi + s, fj + s - 1),
                          rec(fi + s, fj),         rec(fi + s - 1, fj - 1), rec(fi, fj - 1),
                          rec(fi - 1, fj),         rec(fi - 1, fj + s - 1)};
    int nbr[8] = {};
    int doubled = 0;
    for (int side = 0; side < 4; ++side) {
      const int a = slots[2 * side], b = slots[2 * side + 1];
      nbr[2 * side] = a != 0 ? a : b;
      nbr[2 * side + 1] = a != 0 && b != a ? b : 0;
      if (nbr[2 * side + 1] != 0) ++doubled;
    }
    if (doubled > 2) {
      throw bad_description{"refine: a cell at x " + std::to_string(r.x) + ", y " + std::to_string(r.y) +
                            " would carry two cells on more than two sides"};
    }
    out << n << " " << r.x << " " << r.y << " " << r.w << " " << r.h;
    for (int k : nbr) out << " " << k;
    out << " " << (r.land ? -999.0 : d.depth.at(r.x, r.y)) << "\n";
  }

  std::ostringstream bid;
  if (!d.sides.empty()) bid << d.sides.size() << "\n";
  for (const std::string& side : d.sides) {
    // The records along the side from its south or west end, each once.
    const bool along_i = side == "south" || side == "north";
    std::vector<int> cells;
    for (int k = 1; k <= (along_i ? fni : fnj); ++k) {
      const int c = along_i ? at(k, side == "south" ? 1 : fnj) : at(side == "west" ? 1 : fni, k);
      if (records[static_cast<std::size_t>(c - 1)].land) {
        throw bad_description{"cellstring=" + side + ": a land cell lies along that side"};
      }
      if (cells.empty() || cells.back() != c) cells.push_back(c);
    }
    bid << cells.size() << "\n";
    for (std::size_t k = 0; k < cells.size(); ++k) bid << (k == 0 ? "" : " ") << cells[k];
    bid << "\n";
  }
  return {out.str(), bid.str()};
}

}  // namespace

bool tel_wanted(int argc, char** argv) { return form_wanted(argc, argv, "tel="); }

int make_tel(int argc, char** argv) {
  tel_description d;
  tel_files text;
  try {
    d = parse_tel(argc, argv);
    text = tel_text(d);
  } catch (const bad_description& e) {
    std::cerr << "make_cartesian_grid: " << e.why << "\n" << tel_usage << "\n";
    return 2;
  }
  for (const std::string* name : {&d.tel, &d.bid, &d.cards}) {
    if (!name->empty() && exists(*name)) {
      std::cerr << "make_cartesian_grid: " << *name << " exists; it is not replaced\n";
      return 1;
    }
  }
  const std::string name = d.tel.find(' ') == std::string::npos ? d.tel : "\"" + d.tel + "\"";
  const std::pair<const std::string*, std::string> files[] = {
      {&d.tel, text.tel}, {&d.bid, text.bid}, {&d.cards, d.cards.empty() ? "" : "TELESCOPING_FILE " + name + "\n"}};
  for (const auto& [file, content] : files) {
    if (!file->empty() && !write_new(*file, content)) {
      std::cerr << "make_cartesian_grid: cannot write " << *file << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace xur::tools
