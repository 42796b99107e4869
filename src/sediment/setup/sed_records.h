#pragma once
// The sediment records of the run: the settings, the size-class and
// bed-layer input tables, the inflow inputs, the properties per size class,
// the bed and the concentrations.

#include "frame/array.h"
#include "frame/real.h"
#include "sediment/setup/sed_bnd_inputs.h"
#include "sediment/setup/sed_params.h"
#include "sediment/setup/sed_tables.h"

namespace xur {

// Per size class.
struct sed_class_props {
  array1<real> wsfall;  // fall velocity
};

// Bed per cell (and size class and layer).
struct sed_bed_state {
  array1<real> zb1;          // the bed elevation's previous level
  array3<real> pbk, pbk1;    // bed fractions (cell, class, layer)
  array2<real> db, db1;      // layer thicknesses (cell, layer)
  array1<real> dzb;          // bed change
  array2<real> dzbk;         // bed change per class (cell, class)
};

// Concentrations per cell and size class.
struct sed_conc_state {
  array2<real> Ctk, Ctk1, Ctk2;
  array2<real> btk, btk1, btk2;
  array2<real> Ctkstar, CtstarP;  // capacity, and the formula's capacity
  array2<real> Sb;
  array2<real> varsigma;          // hiding and exposure coefficient
  array2<real> rsk;               // bed-load fraction
  array1<real> alphat;            // per cell: adaptation coefficient
};

// The sediment records together, as the run holds them.
struct sediment_records {
  sed_params settings;          // sediment settings and counts
  sed_class_table class_table;  // size-class input records
  sed_layer_table layer_table;  // bed-layer input records
  sed_bnd_inputs inputs;        // inflow settings, flux and source strings
  sed_class_props classes;      // per size class
  sed_bed_state bed;            // bed elevation history, fractions and layers
  sed_conc_state conc;          // concentrations, capacities and bed load
};

}  // namespace xur
