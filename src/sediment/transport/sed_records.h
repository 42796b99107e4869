#pragma once
// The sediment records of the run: the settings, the size-class and
// bed-layer input tables, the inflow inputs, and the sediment state that
// the sediment initialisation creates once and the sediment step works on:
// the properties per size class, the bed and the concentrations.
//
// Extents: N = ncellsD (active and ghost cells), K = nsed size classes,
// L = nlayers bed layers. Per-cell arrays are indexed (i), per cell and
// class (i, k), bed fractions (i, k, l). Lengths and diameters are metres,
// concentrations kg/m^3. An array with a condition exists only under it
// and is empty otherwise.

#include <array>

#include "frame/array.h"
#include "frame/real.h"
#include "sediment/transport/sed_bnd_inputs.h"
#include "sediment/transport/sed_params.h"
#include "sediment/transport/sed_tables.h"
#include "sediment/transport/totcorr_tables.h"

namespace xur {

// Per size class (K entries; dlim and dlimln K + 1).
struct sed_class_props {
  array1<real> diam;     // m, characteristic diameter
  array1<real> dlim;     // m, class limit diameters (several classes)
  array1<real> dlimln;   // ln of dlim (several classes)
  array1<real> wsfall;   // m/s, fall velocity
  array1<real> dstar;    // dimensionless grain size, dstar_factor x diam
  array1<real> thetacr;  // critical Shields parameter
  array1<real> taucr;    // Pa, critical bed shear stress
  array1<real> coreysf;  // Corey shape factor
};

// The bed per cell (and size class and layer).
struct sed_bed_state {
  array3<real> pbk;          // (N, K, L), fraction of class k in layer l; one size: (N, 1, 1) of 1
  array2<real> pbk1;         // (N, K), top-layer fractions of the previous level (several classes)
  array2<real> pbk2;         // (N, K), work fractions of the bed update (several classes)
  array2<real> db, db1;      // (N, L), m, layer thickness and its previous level (several classes)
  array1<real> d50, d90;     // m, median and 90th-percentile grain size
  // m, per slot of percentile_list: the percentile diameters that output
  // writes (bed_output_percentiles), over the cells 1..ncellsD
  std::array<array1<real>, percentile_count> pct_diam;
  array1<real> dzb;          // m, bed change of the step
  array2<real> dzbk;         // (N, K), m, bed change per class (several classes)
  array2<real> pbkstar;      // (N, K), fractions crossing the mixing layer's lower boundary (several classes)
  array1<double> dzb_sum;    // (N), m, bed change since zb0 summed in double, so that small steps add up
  array2<double> db2k;       // (N, K), m, class contents pbk(.,k,2) db(.,2) of the second layer, likewise
  array1<real> zb0;          // m, bed elevation at the start of the run
  array1<real> zb1;          // m, bed elevation of the previous level
  array1<real> hbot;         // m, hard-bottom elevation; -999 where there is none
  array1<int> hbcells;       // hardbottom_count: the hard-bottom cells, ascending (hard bottom on)
  array1<real> hbelev;       // hardbottom_count: m, their hard-bottom elevations (hard bottom on)
};

// Concentrations, capacities, transport and adaptation per cell and class.
struct sed_conc_state {
  array2<real> Ctk, Ctk1, Ctk2;   // kg/m^3, total-load concentration and its previous levels (Ctk2: three-level scheme)
  array1<real> Ct;                // kg/m^3, total concentration over the classes (class totals)
  array2<real> Ctkstar;           // kg/m^3, equilibrium (capacity) concentration
  array2<real> CtstarP;           // kg/m^3, capacity that the transport formula gives
  array1<real> Ctstar;            // kg/m^3, total capacity
  array2<real> rsk;               // suspended fraction of the load, qs / (qb + qs)
  array1<real> fsusp;             // rsusp: suspended fraction of the total concentration (class totals)
  array2<real> crefk;             // reference (near-bed) concentration
  array2<real> epsk;              // m^2/s, sediment mixing coefficient
  array2<real> dCtkx, dCtky;      // kg/m^4, gradient of Ctk
  array1<real> ctkres;            // residual of the class equation last solved
  array1<real> concres;           // concentration residual per cell
  array1<real> qtx, qty;          // kg/m/s, total sediment transport vector
  array1<real> alphat;            // total-load adaptation coefficient
  array1<real> vLbed, vLsus;      // m, bed- and suspended-load adaptation lengths (total methods 5, 6)
  array1<real> vLtot;             // m, total-load adaptation length (total methods 3, 5, 6)
  array1<real> ws_cell;           // m/s, work: each cell's fall velocity in the adaptation step
  array2<real> Sb;                // kg/m^2/s, sediment term of the bed change (bed-slope and wave-induced)
  array2<real> slopek;            // Dbk: bed-slope diffusion coefficient
  array2<real> adk;               // (ncells, K), work of the advection-diffusion model (that model only)
  array2<real> varsigma;          // hiding and exposure coefficient; 1 where no hiding formula writes it
  array2<real> Qws, QwsP;         // kg/m/s, wave-induced transport and its formula value (WAVE_INDUCED_SED_TRANS)
  array2<real> btk, btk1, btk2;   // total-load correction factor and its previous levels (btk2: three-level scheme)
  array2<real> Beta_s;            // suspended-load correction factor
  array2<real> ubk;               // m/s, bed-load velocity
};

// Scratch of the sediment step, sized on its first call and kept, so that
// no step allocates.
struct sed_step_work {
  array1<real> phi;      // (N) the concentration of the class being solved
  array1<real> phix, phiy;  // (N) its gradient
  array1<real> aval_z;   // (N) m, the bed as avalanching relaxes it
  array2<real> aval_e;   // (nfacemax, N) m, avalanching exchange per face
  array1<real> hiding_p;  // (K) the mixing-layer fractions of the cell in the hiding step
  // (K) per class of the cell in the bed-composition solve: the potential
  // capacity, alphat ws, S, R, Q, R / S, Q / S and the fraction before it.
  array1<real> bc_cap, bc_a, bc_s, bc_r, bc_q, bc_rs, bc_qs, bc_p0;
  // (N, K) at the ghost cell of a boundary face: the coefficient that tied
  // the boundary cell to the ghost cell's concentration in the last solve of
  // the class (an inflow face's advection and diffusion), else 0.
  array2<real> bnd_tie;
  // (N) the ghost cells the step's efflux has counted, so that a face two
  // strings name counts once.
  array1<int> bnd_counted;
  real bnd_efflux = 0.0f;  // m^3, the step's net efflux as the class equations carried it
};

// The sediment records together, as the run holds them.
struct sediment_records {
  sed_params settings;          // sediment settings and counts
  sed_class_table class_table;  // size-class input records
  sed_layer_table layer_table;  // bed-layer input records
  sed_bnd_inputs inputs;        // inflow settings, flux and source strings
  sed_class_props classes;      // per size class
  sed_bed_state bed;            // bed elevation history, fractions and layers
  sed_conc_state conc;          // concentrations, capacities and adaptation
  sed_lookup_tables tables;     // total-load correction table of the chosen profile
  sed_step_work work;           // scratch of the sediment step
};

}  // namespace xur
