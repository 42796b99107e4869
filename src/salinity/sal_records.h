#pragma once
// The salinity records of the run: the settings of the salinity cards with
// the table of salinity boundaries, and the salinity field with its
// previous levels and the work arrays of its transport equation.
//
// Salinity is a depth-averaged passive tracer in parts per thousand (ppt).
// Cell arrays run over the cells 1 to ncellsD (active cells, then the ghost
// cells) and are made by the salinity initialisation.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

// The initial field: a constant, a dataset of a model data file, or a set
// of measured points interpolated onto the cells.
enum sal_ic_code : int { sal_ic_constant = 1, sal_ic_dataset = 2, sal_ic_scatter = 3 };

// One salinity boundary: a boundary string's cells with the salinity series
// of its identification group.
struct sal_bnd_record {
  int nbcell = 0;       // cells of the boundary
  array1<int> bcells;   // their cell numbers, in boundary order
  array1<int> bfaces;   // per cell, the local number of its outward face
  int ntimes = 0;       // points of the series; 0: no series, sal_value keeps its value
  int itime = 1;        // series interval last used; never decreases
  real sal_value = 0.0f;  // ppt, boundary salinity now (salbnd): an offset from sal_start
  array1<real> times;   // h, series times
  array1<real> values;  // ppt, series values
  array1<real> sal_start;  // ppt, per cell: the salinity at the start (cell_sal)
  std::string curve_file;  // SALINITY_CURVE of a salinity boundary block
  std::string curve_path;

  // What the set-up found of the boundary, for its messages and the
  // summary. The ranges hold over the run's times (the series' extrapolation
  // before its first time included) once the start salinity is known.
  std::string boundary;    // the boundary as a message names it: its block (line, file, NAME) or its string
  std::string name;        // the boundary as the summary names it: its NAME, else its string
  std::string source;      // where its series comes from
  real series_min = 0.0f, series_max = 0.0f;  // ppt, the series
  real start_min = 0.0f, start_max = 0.0f;    // ppt, the start salinity of its cells
  real inflow_min = 0.0f, inflow_max = 0.0f;  // ppt, start salinity plus series
};

struct sal_params {
  bool calc_sal = false;          // CALC_SALINITY
  int sal_ic_kind = sal_ic_constant;
  real sal_initial = 35.0f;       // ppt, the constant initial field
  int max_iterations = 30;        // SALINITY_MAX_ITERATIONS; three times it bounds the scatter smoothing
  real sal_tolerance = 1e-5f;     // residual below which the iterations may stop; no card
  real schmidt_number = 1.0f;     // SALINITY_SCHMIDT_NUMBER: face diffusivity = face eddy viscosity / it
  std::string ic_file;            // SALINITY_IC_DATASET: model data file
  std::string ic_path;            //   and dataset path inside it
  std::string scatter_file;       // SALINITY_IC_ASCII, opened under exactly this name
  std::string scatter_card;       //   its card as written
  std::string scatter_place;      //   and "  Line n of <card file>" of it, for the stops on the file
  // Salinity boundaries: the cards' records until the initialisation
  // rebuilds the table from the boundary strings. nsalbnd is always the
  // number of records.
  int nsalbnd = 0;
  array1<sal_bnd_record> sal_bnd_table;
};

struct sal_state {
  array1<real> sal;          // ppt, salinity per cell
  array1<real> sal1;         // ppt, at the previous time level
  array1<real> sal2;         // ppt, two levels back; made only when the run starts three-level
  array1<real> dsalx, dsaly;  // ppt/m, gradient of sal for the higher-order corrections
  array1<real> sal_src;      // sal_su: base explicit source of the salinity equation, rebuilt every step
  array1<real> sal_res;      // normalised residual of the last salinity solve per cell
  // The scatter initial condition: per point x, y (grid frame), salinity
  // and the number of the cell that holds it.
  int npts = 0;
  array2<real> sal_scatter_pts;  // (npts, 4)
};

}  // namespace xur
