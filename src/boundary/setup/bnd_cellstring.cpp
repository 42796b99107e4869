/*
 * Turns the name of a boundary string into pairs of active cell and face. read_bnd_cellstring
 * picks the source by the file's extension: a group of a model data file, a text list, or the node
 * strings already held in the run. Each source yields one list, of grid-file cells or of mesh
 * nodes. A cell list is converted to active numbers and paired with open faces, while a node list
 * is matched segment by segment to faces of active cells. Bad input stops the run, so the caller's
 * outputs are written only after the checks have passed.
 */
#include "boundary/setup/bnd_cellstring.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "datafile/model_side/nl_handles.h"
#include "datafile/model_side/nl_model_side.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "frame/text_input.h"
#include "grid/cell_maps.h"
#include "grid/grid_record.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A failed read of a text Boundary ID file: where it failed and why.
[[noreturn]] void bid_read_error(diag_state& d, const std::string& file, const free_input& in, int status) {
  const std::string where = "  Line " + std::to_string(in.line_number());
  // Two causes are told apart: read_end stands for a short file or a slash, and every other
  // failing status is reported as a value that is not an integer.
  if (status == read_end) {
    diag_error(d, "Could not read Boundary ID File: ", file, "  The file ends before all values are read",
               where);
  }
  diag_error(d, "Could not read Boundary ID File: ", file, "  A value is not an integer", where);
}

// One integer item of the read in progress; a "/" counts as a missing value.
void bid_item(diag_state& d, const std::string& file, free_input& in, int& v) {
  int status = in.item(v);
  // The read can report success although a slash ended it before a value came, so slash_ended is
  // asked as well. Without it the former content of v would pass for a value from the file.
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) bid_read_error(d, file, in, status);
}

// The first integer of a new line.
void bid_line_value(diag_state& d, const std::string& file, free_input& in, int& v) {
  if (!in.start_read()) bid_read_error(d, file, in, read_end);
  bid_item(d, file, in, v);
}

// The string ID written in a path text (files whose IDs are plain numbers).
int id_from_path(diag_state& d, const std::string& bid_file, const std::string& bid_path) {
  int id = 0;
  free_input in(bid_path);
  // A path text of 12 gives ID 12. A name such as Ocean, or a slash in place of the number, stops
  // the run.
  if (in.read(id) != read_ok || in.slash_ended()) {
    diag_error(d, "Boundary string ID is not an integer: " + bid_path, "  Boundary ID file: " + bid_file);
  }
  return id;
}

[[noreturn]] void string_error(diag_state& d, const std::string& what, const std::string& bid_file,
                               const std::string& string_name) {
  diag_error(d, what, "  Boundary ID file: " + trimmed(bid_file), "  String: " + string_name);
}

// Cells of a cell string from a model data file, as grid-file numbers.
std::vector<int> read_h5_cells(model_run& run, const std::string& bid_file, const std::string& bid_path) {
  diag_state& d = run.diag;
  const grid_geometry& g = run.geometry;
  nl_file_handle file;
  if (file.open(bid_file, true) < 0)
    diag_error(d, "Could not open NOLU Boundary ID File: ", bid_file, "  Check the input and rerun");
  nl_group_handle string_group;
  if (string_group.open(file.id(), bid_path) < 0) {
    diag_error(d, "Incorrect Boundary ID Path", "  File " + trimmed(bid_file), "  Path " + trimmed(bid_path),
               "  Check the input and rerun");
  }
  const hid_t group = string_group.id();
  int count = 0, status = -1;
  nl_get_property_count(group, "Cells", count, status);
  std::vector<int> cells;
  // The count is checked before the resize, so a negative or oversized count neither allocates nor
  // reads anything.
  const bool count_ok = status >= 0 && count >= 0 && count <= g.ncells;
  if (count_ok) {
    cells.resize(static_cast<std::size_t>(count));
    // An empty string skips this read, and the status of the count call then stands as the result.
    if (count > 0) nl_read_property_int(group, "Cells", count, nl_span<int>(cells), status);
  }
  // The handles are closed before the checks below because a diagnostic stop does not return here.
  // A failed status is reported ahead of the count, which means nothing when it could not be read.
  string_group.close();
  file.close();
  if (status < 0) string_error(d, "Could not read the property Cells of the string", bid_file, bid_path);
  if (!count_ok) {
    string_error(d, "The string has " + std::to_string(count) + " cells: at most the " + std::to_string(g.ncells) +
                        " active cells",
                 bid_file, bid_path);
  }
  // The property lists grid-file numbers, which also cover inactive cells, so the upper bound is
  // the file's cell count and not ncells.
  const int nfull = g.file_cell_count();  // the elements of a mesh
  for (int c : cells) {
    if (c < 1 || c > nfull) {
      string_error(d, "Cell " + std::to_string(c) + " outside the grid's cells 1 to " + std::to_string(nfull),
                   bid_file, bid_path);
    }
  }
  return cells;
}

// Face k of cell c is open when the neighbour number there lies above the active range. With 600
// active cells, a neighbour numbered 601 makes the face open and one numbered 600 does not.
bool open_at(const grid_geometry& g, int c, int k) { return g.cell2cell(k, c) > g.ncells; }

// The (cell, face) entries of a cell string of active cells.
void pair_cell_faces(const grid_geometry& g, const array1<int>& list, std::vector<int>& cells,
                     std::vector<int>& faces) {
  const int n = list.size();
  auto add = [&](int c, int k) {
    cells.push_back(c);
    faces.push_back(k);
  };
  // In the string 5, 6, 7 the ends 5 and 7 both look at the open faces of 6, and 6 looks at its
  // own. In a string of two, each cell looks at the other.
  for (int m = 1; m <= n; ++m) {
    const int c = list(m);
    // The cell whose open faces an end cell takes: its neighbour in the
    // string; a middle cell and a lone cell take their own.
    const int from = n == 1 ? c : m == 1 ? list(2) : m == n ? list(n - 1) : c;
    // An end cell can have fewer faces than its neighbour, so k is checked against the end cell's
    // own face count before its neighbour number is looked up.
    for (int k = 1; k <= g.ncface(from); ++k) {
      if (open_at(g, from, k) && (from == c || (k <= g.ncface(c) && open_at(g, c, k)))) add(c, k);
    }
  }
}

// The (cell, face) entry of each segment of a node string.
void pair_segments(diag_state& d, const grid_geometry& g, const array1<int>& nodes, const std::string& bid_file,
                   int id, std::vector<int>& cells, std::vector<int>& faces) {
  // Nodes 4, 9, 12 make the segments 4 to 9 and 9 to 12. A list of fewer than two nodes adds no
  // entry.
  for (int q = 1; q + 1 <= nodes.size(); ++q) {
    const int a = nodes(q), b = nodes(q + 1);
    int found_cell = 0, found_face = 0;
    // Searching around the first node is enough, since a cell with this segment as a face touches
    // both nodes. The first match ends the search, so a segment gets one entry even if two active
    // cells share it.
    for (int r = 1; r <= g.nncell(a) && found_cell == 0; ++r) {
      const int c = g.node2cell(r, a);
      if (c < 1 || c > g.ncells || g.ncface(c) < 1) continue;
      const int m = g.ncface(c);
      for (int s = 1; s <= m; ++s) {
        // Face s runs from node s to the next, and the last face closes the ring: in a four-node
        // cell, face 4 joins nodes 4 and 1. Both directions match, so the string may run either
        // way along the boundary.
        const int n1 = g.cell2node(s, c), n2 = g.cell2node(s == m ? 1 : s + 1, c);
        if ((n1 == a && n2 == b) || (n1 == b && n2 == a)) {
          found_cell = c;
          found_face = s;
          break;
        }
      }
    }
    if (found_cell == 0) {
      diag_error(d, "No active cell has the node string segment from node " + std::to_string(a) + " to " +
                        std::to_string(b) + " as a face",
                 "  Boundary ID file: " + trimmed(bid_file), "  Boundary ID: " + std::to_string(id));
    }
    cells.push_back(found_cell);
    faces.push_back(found_face);
  }
}

}  // namespace

void read_bid_file(diag_state& d, const std::string& file, int id, const bid_limits& limits, int& n,
                   array1<int>& entries) {
  if (!file_exists(file)) diag_error(d, "Could not find the Boundary ID file: ", file);
  std::ifstream stream = open_text_input(file);
  if (!stream) diag_error(d, "Could not read Boundary ID File: ", file);
  free_input in(stream);
  int nstrings = 0;
  bid_line_value(d, file, in, nstrings);
  if (id > nstrings) {
    diag_error(d, "Boundary ID number is larger than the number of ", "  strings in the Boundary ID File: ", file);
  }
  // Past the check above, id is at most nstrings, so what stops here is an ID of zero or below.
  if (nstrings < 1 || id < 1) {
    diag_error(d, "Could not read Boundary ID File: ", file,
               "  Boundary ID " + std::to_string(id) + " of " + std::to_string(nstrings) + " strings");
  }
  int count = 0;
  for (int k = 1;; ++k) {
    bid_line_value(d, file, in, count);
    // Strings ahead of the wanted one get only a coarse bound, as the caller's limits apply to
    // string id alone. For ID 3, strings 1 and 2 are passed over and only string 3 is held to the
    // limits.
    const int top = k == id ? limits.max_count : 100000000;
    if (count < 0 || count > top) {
      diag_error(d, "Could not read Boundary ID File: ", file,
                 "  String " + std::to_string(k) + " has " + std::to_string(count) + " entries; at most " +
                     std::to_string(top) + " are allowed",
                 "  Line " + std::to_string(in.line_number()));
    }
    if (k == id) break;
    // A string without entries has no entry line, so the next line is already the count of the
    // following string. Starting a read here would swallow that count.
    if (count == 0) continue;
    // The string's entries, passed over; they may run over several lines.
    if (!in.start_read()) bid_read_error(d, file, in, read_end);
    for (int i = 0; i < count; ++i) {
      int skip = 0;
      bid_item(d, file, in, skip);
    }
  }
  entries = array1<int>(count, 0);
  if (count > 0) {
    if (!in.start_read()) bid_read_error(d, file, in, read_end);
    for (int i = 1; i <= count; ++i) {
      bid_item(d, file, in, entries(i));
      // Each entry is checked as it is read, so the line number in the message is still that of
      // the bad value.
      if (entries(i) < 1 || entries(i) > limits.max_entry) {
        diag_error(d, "Could not read Boundary ID File: ", file,
                   "  Entry " + std::to_string(entries(i)) + " outside 1 to " + std::to_string(limits.max_entry),
                   "  Line " + std::to_string(in.line_number()));
      }
    }
  }
  n = count;
}

void read_bnd_cellstring(model_run& run, const std::string& bid_file, const std::string& bid_path,
                         int string_kind, int id, int& ncells, attached<array1<int>>& cells,
                         attached<array1<int>>& faces) {
  diag_state& d = run.diag;
  const grid_geometry& g = run.geometry;
  const std::string file = trimmed(bid_file);
  const std::string ext = lower_case(split_path(file).extension);

  // The string's list: grid-file cells of a cell string, nodes of a node
  // string.
  array1<int> list;
  if (ext == "h5") {
    if (string_kind == string_nodestring) diag_error(d, "Only cellstrings allowed in *.h5 files");
    list.vec() = read_h5_cells(run, file, bid_path);
  } else if (ext == "bid") {
    // Only a mesh has nodes: a node string elsewhere names none of them.
    if (string_kind == string_nodestring && run.grid.grid_type != grid_mesh) {
      const char* kind = run.grid.grid_type == grid_telescoping ? "telescoping" : "Cartesian";
      diag_error(d, std::string("Node strings belong to meshes: the grid of this run is ") + kind,
                 "  Boundary ID file: " + file,
                 std::string("  A ") + kind + " grid takes CELLSTRING with the numbers of its cells");
    }
    // An ID given by number wins; the path text is read only when the ID is 0.
    if (id == 0) id = id_from_path(d, file, bid_path);
    // A cell string has two different bounds: with 1000 cells in the grid file and 600 of them
    // active, it may hold 600 entries, each from 1 to 1000.
    const bid_limits limits = string_kind == string_nodestring ? bid_limits{g.nnodes, g.nnodes}
                                                               : bid_limits{g.ncells, g.file_cell_count()};
    int n = 0;
    read_bid_file(d, file, id, limits, n, list);
  } else if (ext == "2dm") {
    if (string_kind == string_cellstring) diag_error(d, "Only nodestrings allowed in *.2dm files");
    if (id == 0) id = id_from_path(d, file, bid_path);
    // The mesh file is not read again here: the ID picks one of the node strings stored in
    // run.bnd, counted from 1.
    if (id < 1 || id > run.bnd.nnodestr) {
      diag_error(d, "Boundary ID does not exist", "  Boundary ID file: " + file,
                 "  Boundary ID: " + std::to_string(id) + " of " + std::to_string(run.bnd.nnodestr) +
                     " node strings");
    }
    const node_string& ns = run.bnd.bnd_nodestring(id);
    // One node makes no segment, so the boundary would act on no cell.
    if (ns.nnodes < 2) {
      diag_error(d, "Node string " + std::to_string(id) + " has " + std::to_string(ns.nnodes) +
                        " node: a boundary needs at least two",
                 "  Boundary ID file: " + file,
                 "  Mesh file: " + run.files.grid_file + ", line " + std::to_string(ns.line));
    }
    list = ns.nodes;
  } else {
    diag_error(d, "Unsupported Boundary ID File type: ", file, "  File must be *.h5, *.2dm, or *.bid");
  }

  std::vector<int> entry_cells, entry_faces;
  if (string_kind == string_cellstring) {
    // The list is renumbered from grid-file to active cells before pairing, because the neighbour
    // table is looked up by active number. The lambda supplies the text that locates a bad entry.
    cell_full2active(d, g, list.size(), list, [&](int i) {
      return "  Entry " + std::to_string(i) + " of cell string " + std::to_string(id) + " in " + file +
             (bid_path.empty() ? "" : " (" + trimmed(bid_path) + ")");
    });
    pair_cell_faces(g, list, entry_cells, entry_faces);
  } else if (string_kind == string_nodestring) {
    pair_segments(d, g, list, file, id, entry_cells, entry_faces);
  } else {
    diag_error(d, "Invalid boundary string type");
  }
  // The count is that of the entries and not of the string's cells: a middle cell with two open
  // faces counts twice, and one with none is absent. Cells and faces share one index, so they must
  // stay the same length.
  ncells = static_cast<int>(entry_cells.size());
  cells = std::make_shared<array1<int>>(ncells);
  faces = std::make_shared<array1<int>>(ncells);
  cells->vec() = entry_cells;
  faces->vec() = entry_faces;
}

}  // namespace xur
