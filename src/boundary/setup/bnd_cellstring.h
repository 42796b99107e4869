#pragma once
// The reader of Boundary ID files that resolves a boundary string into
// active cells and their open faces. Three kinds of file, told apart by
// their extension in any case:
// - .h5: a model data file; each cell string is a group whose int property
//   "Cells" lists grid-file cells in string order;
// - .bid: text; the number of strings S on the first line, then per string
//   its entry count on a line of its own and the entries on the lines after
//   it (grid-file cells of a cell string, mesh nodes of a node string);
// - .2dm: the mesh file of the run; its node strings as the mesh reader
//   collected them, string k the k-th of the file.

#include <string>

#include "boundary/forcing/bnd_records.h"
#include "frame/array.h"

namespace xur {

struct diag_state;
struct model_run;

// Resolves the string `id` (0: the integer in the text of bid_path) of kind
// `string_kind` (1 cellstring, 2 nodestring) named by bid_file and
// bid_path into entries of (active cell, open face); replaces ncells, cells
// and faces.
//
// A cell string gives each middle cell one entry per open face. Its end
// cells take the faces at which their neighbour in the string is open, kept
// only where the end cell is open too, so that a string turning at its
// second cell never names a face to an active cell; a one-cell string
// takes its own open faces. A node string gives one entry per segment: the
// active cell one of whose faces joins the segment's two nodes.
void read_bnd_cellstring(model_run& run, const std::string& bid_file, const std::string& bid_path,
                         int string_kind, int id, int& ncells, attached<array1<int>>& cells,
                         attached<array1<int>>& faces);

// The limits that a text Boundary ID file's wanted string is checked
// against: its count from 0 to max_count, its entries from 1 to max_entry.
struct bid_limits {
  int max_count = 0;
  int max_entry = 0;
};

// Reads string `id` of the text Boundary ID file: n and its n entries.
// Every failure (missing or unreadable file, short file, an ID not in the
// file, a count or entry out of its limits) stops the run naming the file,
// and the line where a line is to blame.
void read_bid_file(diag_state& d, const std::string& file, int id, const bid_limits& limits, int& n,
                   array1<int>& entries);

}  // namespace xur
