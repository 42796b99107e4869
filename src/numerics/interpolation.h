#pragma once
// Cell values to face and node values. The face weights are built once at
// start-up; the gradient, face-flux and advection routines read them too.
// For face k of cell i with neighbour n = cell2cell(k, i) the linear face
// value of phi is (1 - face_weight(k, i)) phi(i) + face_weight(k, i) phi(n).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct grid_geometry;

struct interp_state {
  array2<real> face_weight;     // nfacemax by ncellsD
  array2<real> cell2node_coef;  // ncellmax by nnodes; meshes only
};

// Start-up: the face weights and, on meshes, the node weights.
void interp_cell2node_init(model_run& run);
void face_weight_init(const grid_geometry& g, array2<real>& face_weight);
// Inverse-area weights of the active cells around each node; a node without
// an active cell keeps a row of zeros.
void node_interp_coef(const grid_geometry& g, array2<real>& coef);

// Node values of a cell scalar. all_cells = 1: every cell with its weight;
// otherwise wet active cells only, renormalised. Either way a cell whose
// value is the null marker -999 is left out and the remaining weights are
// renormalised; a node with no cell left is -999.
void cell_to_node_scal(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                       const array1<real>& value, array1<real>& node, int all_cells);
// The same for a vector; node holds pairs (x, y) node by node, 2 nnodes values.
// A cell with either component -999 is left out.
void cell_to_node_vec(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                      const array1<real>& vx, const array1<real>& vy, array1<real>& node, int all_cells);

// A node is dry when none of its wet cells holds a level, or when the level
// it takes from them, their mean, stands at or below its own bed (node_z).
// At a shoreline the wet cells of a node lie below it and their mean can
// put the water under the node's bed (the estuary's flats held node levels
// a metre under their bed): such a node holds no water, as a dry cell
// holds none. dry(j) = 1 for a dry node, 0 otherwise, nnodes values. The
// flow never reads node values: they are output only.
void dry_node_flags(const grid_geometry& g, const array2<real>& coef, const array1<int>& iwet,
                    const array1<real>& eta, array1<int>& dry);

// Which cells give a node its value in the run forms below, and whether a
// dry node (dry_node_flags, from the run's levels) takes the null value:
constexpr int node_wet_cells = 0;            // the wet cells; a dry node is null (any value but 1 and 2)
constexpr int node_all_cells = 1;            // every active cell, at every node
constexpr int node_all_cells_dry_null = 2;   // every active cell; a dry node is null
void cell_to_node_scal(model_run& run, const array1<real>& value, array1<real>& node, int cells);
void cell_to_node_vec(model_run& run, const array1<real>& vx, const array1<real>& vy, array1<real>& node,
                      int cells);

// Cell values as a dataset of the flow grid, the way back of
// dataset_to_cells (grid/cell_maps.h), on every grid kind: full becomes a
// value per grid-file location (2 per location for the pair form, x
// first): on a mesh the node values above; on a Cartesian or telescoping
// grid each grid-file cell takes its active cell's value, and -999 where
// it has none or where the cell is left out. `cells` as above; a grid of
// cells has no dry nodes, so node_all_cells_dry_null writes every active
// cell there.
void cells_to_dataset(model_run& run, const array1<real>& value, array1<real>& full, int cells);
void cells_to_dataset(model_run& run, const array1<real>& vx, const array1<real>& vy, array1<real>& full,
                      int cells);

// How cell_to_face_values forms a face value.
enum face_value_code : int {
  face_bounded = -1,     // bounded second-order reconstruction (needs both derivatives)
  face_linear = 0,       // linear between the two cells
  face_wet_side = 1,     // linear; the wet side's value at a wet/dry face, the mean between two dry cells
  face_inner_side = 2,   // linear unless the neighbour is a dry ghost cell, then the cell's own value
  face_wet_pairs = 3,    // linear between wet cells, 0 elsewhere
};

// Face values of phi on both sides of every face, by face_value_code.
// Any other code leaves phi_face alone. With skewness_on and the
// derivatives given, the faces of joint and polygon cells are then
// corrected with the gradients.
void cell_to_face_values(const grid_geometry& g, const array2<real>& face_weight, const array1<int>& iwet,
                         bool skewness_on, const array1<real>& phi, int code, array2<real>& phi_face,
                         const array1<real>* dphidx = nullptr, const array1<real>* dphidy = nullptr);
void cell_to_face_values(model_run& run, const array1<real>& phi, int code, array2<real>& phi_face,
                         const array1<real>* dphidx = nullptr, const array1<real>* dphidy = nullptr);

}  // namespace xur
