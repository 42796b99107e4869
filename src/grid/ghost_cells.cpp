/*
 * Completes a mesh's connectivity in the grid record: open faces get ghost cells, nodes get the
 * list of cells that meet there, and faces get the slot that leads back from the neighbour.
 * add_ghost_cells_2dm must run first, because it raises ncellsD and replaces the cell arrays that
 * node_to_cell and cell2cell_backward then walk up to ncellsD. Those two don't read each other's
 * results. Each connectivity listing is written by the step that completes its table, if its
 * switch is on.
 */
#include "grid/ghost_cells.h"

#include <string>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/listing_files.h"
#include "frame/text.h"
#include "frame/text_output.h"
#include "grid/grid_limits.h"
#include "grid/mesh_faults.h"
#include "run/model_run.h"

namespace xur {

namespace {

std::string listing_name(const model_run& run, const std::string& suffix) {
  return trimmed(run.files.flow_path) + trimmed(run.files.project_name) + suffix;
}

// Nodes of cell c as faces are walked: its ncface nodes, the two nodes of a
// ghost cell.
int walked_nodes(const grid_geometry& g, int c) {
  if (g.ncface(c) < 1) return 0;
  return c > g.ncells ? 2 : g.ncface(c);
}

// Each title is both the first line written and the text by which an earlier listing is
// recognised. After a change of wording, listings with the old title count as foreign files and
// stop the run.
constexpr const char* cell2node_title = "i,(cell2node(j,i),j=1,ncface(i))";
constexpr const char* cell2cell_title = "i,(cell2cell(j,i),j=1,ncface(i))";
constexpr const char* node2cell_title = "j,(node2cell(i,j),i=1,nncell(j))";

// A listing replaces only an earlier listing of its kind, told by its
// title line.
text_file open_listing(model_run& run, const std::string& name, const char* card, const char* title,
                       listing_line_test title_ours) {
  // The check has to come before the file is opened, since opening in replace mode gives up the
  // old contents.
  refuse_foreign_listing(run.diag, card, "a connectivity listing of XUR", name, title_ours);
  text_file out(run.diag, name, text_mode::replace);
  out << title << '\n';
  out.end_record();
  return out;
}

void write_cell_listings(model_run& run) {
  const grid_geometry& g = run.geometry;
  if (run.output.settings.cell2node_output) {
    text_file out = open_listing(run, listing_name(run, "_cell2node.txt"), "CELL_TO_NODE_OUTPUT", cell2node_title,
                                 [](const std::string& line) { return line == cell2node_title; });
    for (int i = 1; i <= g.ncellsD; ++i) {
      ff::list line;
      line << i;
      // A ghost cell has ncface 1 but two nodes, so ncface can't serve as its node count here.
      const int m = i > g.ncells ? 2 : g.ncface(i);
      for (int j = 1; j <= m; ++j) line << g.cell2node(j, i);
      out << line.str() << '\n';
      out.end_record();
    }
    out.close();
  }
  if (run.output.settings.cell2cell_output) {
    text_file out = open_listing(run, listing_name(run, "_cell2cell.txt"), "CELL_TO_CELL_OUTPUT", cell2cell_title,
                                 [](const std::string& line) { return line == cell2cell_title; });
    for (int i = 1; i <= g.ncellsD; ++i) {
      ff::list line;
      line << i;
      for (int j = 1; j <= g.ncface(i); ++j) line << g.cell2cell(j, i);
      out << line.str() << '\n';
      out.end_record();
    }
    out.close();
  }
}

}  // namespace

void add_ghost_cells_2dm(model_run& run) {
  grid_geometry& g = run.geometry;
  const int nf = g.nfacemax, old = g.ncellsD;
  // An open face is a cell2cell entry of 0 within ncface. The count is 64-bit so that old + open
  // can't overflow before checked_cell_count has judged it.
  long long open = 0;
  for (int c = 1; c <= g.ncells; ++c)
    for (int k = 1; k <= g.ncface(c); ++k) open += g.cell2cell(k, c) == 0 ? 1 : 0;

  if (open > 0) {
    const int nd = checked_cell_count(run.diag, run.files.grid_file, old + open);
    array1<int> ncface(nd, 0);
    array2<int> cell2cell(nf, nd, 0), cell2node(nf, nd, 0);
    for (int c = 1; c <= old; ++c) {
      ncface(c) = g.ncface(c);
      // All nf slots are copied, not just the first ncface, so unused slots keep their contents
      // too.
      for (int k = 1; k <= nf; ++k) {
        cell2cell(k, c) = g.cell2cell(k, c);
        cell2node(k, c) = g.cell2node(k, c);
      }
    }
    int ghost = old;
    // Ghosts are numbered in order of cell, then face, one for each open face; a cell with two
    // open faces gets two ghosts. With old = 10 and the first open face being face 4 of
    // quadrilateral 3, ghost 11 takes nodes 4 and 1 of cell 3: the last face closes back to the
    // first node.
    for (int c = 1; c <= g.ncells; ++c) {
      const int m = ncface(c);
      for (int k = 1; k <= m; ++k) {
        if (cell2cell(k, c) != 0) continue;
        const int gc = ++ghost;
        ncface(gc) = 1;
        cell2cell(k, c) = gc;
        cell2cell(1, gc) = c;
        cell2node(1, gc) = cell2node(k, c);
        cell2node(2, gc) = cell2node(k == m ? 1 : k + 1, c);
      }
    }
    // The count and the three arrays change together, once the new arrays are complete.
    g.ncellsD = nd;
    g.ncface = std::move(ncface);
    g.cell2cell = std::move(cell2cell);
    g.cell2node = std::move(cell2node);
  }
  // Also reached when no face is open, so the listings don't depend on ghosts having been added.
  write_cell_listings(run);
}

void node_to_cell(model_run& run) {
  grid_geometry& g = run.geometry;
  g.node2cell.resize(g.ncellmax, g.nnodes, 0);
  g.nncell.resize(g.nnodes, 0);
  for (int c = 1; c <= g.ncellsD; ++c) {
    const int m = walked_nodes(g, c);
    for (int j = 1; j <= m; ++j) {
      const int p = g.cell2node(j, c);
      // The raised count is also the slot for c: the third cell met at p goes to node2cell(3, p).
      // Cells come in ascending order, so a node's active cells precede its ghosts. The limit is
      // tested before the slot is written.
      const int n = ++g.nncell(p);
      if (n > g.ncellmax) {
        diag_error(run.diag, "Problem calculating node to cell connectivity",
                   (ff::list() << "  Node:                           " << p).str(),
                   (ff::list() << "  Neighboring cells:              " << n).str(),
                   (ff::list() << "  Maximum # of neighboring cells: " << g.ncellmax).str(),
                   "  Node position: " + node_position(g, p),
                   "  More than " + std::to_string(g.ncellmax) +
                       " cells, ghost cells included, may not meet at a node: let fewer elements meet there");
      }
      g.node2cell(n, p) = c;
    }
  }
  if (run.output.settings.node2cell_output) {
    text_file out = open_listing(run, listing_name(run, "_node2cell.txt"), "NODE_TO_CELL_OUTPUT", node2cell_title,
                                 [](const std::string& line) { return line == node2cell_title; });
    for (int j = 1; j <= g.nnodes; ++j) {
      out << ff::I(j, 6);
      for (int i = 1; i <= g.nncell(j); ++i) out << ff::I(g.node2cell(i, j), 8);
      out << '\n';
      out.end_record();
    }
    out.close();
  }
}

void cell2cell_backward(model_run& run) {
  grid_geometry& g = run.geometry;
  g.face_back.resize(g.nfacemax, g.ncellsD, 0);
  for (int i = 1; i <= g.ncellsD; ++i) {
    for (int k = 1; k <= g.ncface(i); ++k) {
      const int n = g.cell2cell(k, i);
      if (n >= 1 && n <= g.ncellsD) {
        // Finds the neighbour's slot that names i. If face 4 of cell 3 leads to ghost 11,
        // face_back(4, 3) is 1 and face_back(1, 11) is 4.
        for (int j = 1; j <= g.ncface(n); ++j)
          if (g.cell2cell(j, n) == i) g.face_back(k, i) = j;
      }
      // Still 0 means that the neighbour number is out of range or that the neighbour doesn't name
      // i in turn.
      if (g.face_back(k, i) == 0) {
        diag_error(run.diag, "Problem calculating backwards cell to cell connectivity",
                   (ff::list() << "  Cell: " << i).str(), (ff::list() << "  Neighbor: " << n).str(),
                   "  File: " + run.files.grid_file);
      }
    }
  }
}

}  // namespace xur
