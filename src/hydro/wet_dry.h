#pragma once
// The wet and dry update: which cells carry water, from the water pressure.
//
// A cell is wet when its total depth h = p / g - zb reaches the drying
// depth. Rules then dry what the depth-averaged equations cannot carry
// well: ghost cells behind closed edges, tide-gate cells, narrow or
// dead-end channels, and ponds with no wet path to a boundary string or a
// structure. Cells that have just become wet start from their wet
// neighbours' velocity and eddy viscosity, and every face with a dry side
// carries no flux and no face viscosity.
//
// The sweeps are in place and order-dependent: cells are visited in
// increasing number (the pond fill also backwards), and a cell changed
// earlier in a sweep counts as changed for the cells after it.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// The full update; every caller passes mode 0.
void wetdry_update(model_run& run, int mode);

// Dries every wet cell that no path of wet cells joins to a boundary
// string or a hydraulic structure.
void wetdry_ponding(model_run& run);

// Per active cell, the distance from its centre to the nearest dry cell
// (ghost cells included), less half the square root of that cell's area;
// 1,000,000 when no other cell is dry.
void wall_distance(model_run& run, array1<real>& dist);

}  // namespace xur
