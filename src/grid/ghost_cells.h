#pragma once
// Completion of a mesh's connectivity once its cells, node-string ghost
// cells and face neighbours are known: ghost cells behind the open faces,
// the cells around every node and the way back across every face. On
// request they list the connectivity in text files named after the flow
// path and the project ("_cell2node.txt", "_cell2cell.txt",
// "_node2cell.txt").

namespace xur {

struct model_run;

// Puts a ghost cell behind every face of an active cell that has no
// neighbour yet (numbered on from ncellsD, in the order of the cells and
// their faces): one face leading back, the face's two nodes. Writes the
// cell-to-node and cell-to-cell listings when their switches are on.
void add_ghost_cells_2dm(model_run& run);

// Lists the cells around every node in ascending cell number (a ghost cell
// counts at its two nodes). Stops the run when more than ncellmax cells
// meet at a node. Writes the node-to-cell listing when its switch is on.
void node_to_cell(model_run& run);

// For every face of every cell, the slot of the neighbour's face that leads
// back. Stops the run, naming the cell and the neighbour, when there is
// none.
void cell2cell_backward(model_run& run);

}  // namespace xur
