// The initial bed of several size classes, and the hard bottom.

#include "sediment/sed_bed.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"
#include "sediment/sed_table_grow.h"
#include "sediment/transport/bed_gradation.h"
#include "sediment/pct_datasets.h"

namespace xur {

namespace {

std::string layer_line(int n) { return ff::list() << "  Bed Layer: " << n; }

// percentile_slot counts from 1 and the slot array from 0, hence the shift.
const pct_slot& slot_of(const sed_params& s, const sed_layer_record& layer, int percentile) {
  return layer.pct_slots[static_cast<std::size_t>(s.percentile_slot(percentile) - 1)];
}

// A percentile map that the layer's method needs, into `values` (mm).
void read_percentile_map(model_run& run, const sed_layer_record& layer, int percentile, array1<real>& values) {
  const pct_slot& p = slot_of(run.sediment.settings, layer, percentile);
  if (!p.pct_given) pct_dset_not_found(run, p.pct_file, p.pct_path);
  // The array covers the ghost cells too and starts at zero. The caller owns it, and the layer's
  // slot does not keep the values.
  values.resize(run.geometry.ncellsD, 0.0f);
  int status = 0;
  read_scal_dset_nolu(run, trimmed(p.pct_file), trimmed(p.pct_path), values, status);
  if (status < 0) pct_dset_not_found(run, p.pct_file, p.pct_path);
}

// Flags are only set here, never cleared, so the output percentiles are the union of what the
// layers' methods ask for.
void mark_output(sed_params& s, std::initializer_list<int> percentiles) {
  for (int p : percentiles) s.pct_output[static_cast<std::size_t>(s.percentile_slot(p) - 1)] = true;
}

// The method of a layer that named none, from the percentile maps it has.
void choose_composition(model_run& run, int n) {
  sed_params& s = run.sediment.settings;
  sed_layer_record& layer = run.sediment.layer_table(n);
  auto given = [&](int percentile) { return slot_of(s, layer, percentile).pct_given; };
  // The count is a shared setting that holds for the layer at hand only; sed_pct_dsets_read counts
  // again for its own layer.
  s.pct_count = 0;
  for (const pct_slot& p : layer.pct_slots) s.pct_count += p.pct_given;
  const int c = s.pct_count;
  if (c == 0) {
    // With neither maps nor fractions the method stays composition_none. The caller stops on that
    // for layer 1, and copy_compositions fills a deeper layer.
    if (!layer.class_fractions.empty()) layer.composition_method = composition_size_class_fractions;
  } else if (c == 1) {
    // A single map must be D50, and the spread must come from sigma. A geometric standard
    // deviation below 1 has no meaning.
    if (!given(50) || layer.sigma < 1.0f) {
      diag_error(run.diag, "Could not determine bed layer composition mode for ", layer_line(n));
    }
    layer.composition_method = composition_d50_sigma;
  } else if (c == 2) {
    diag_error(run.diag, "Invalid number of input percentile diameter datasets for ", layer_line(n));
  } else if (c == 3 && given(16) && given(84)) {
    // Only the outer two percentiles are tested. The third map is taken to be D50, and
    // read_percentile_map stops the run if that one was not given.
    layer.composition_method = composition_d16_d50_d84;
  } else if (c == 3 && given(35) && given(90)) {
    layer.composition_method = composition_d35_d50_d90;
  } else {
    layer.composition_method = composition_percentiles;
  }
}

// The composition of layer n into pbk(:, :, n); diameters still in mm.
void layer_composition(model_run& run, int n) {
  sed_params& s = run.sediment.settings;
  const sed_class_props& p = run.sediment.classes;
  array3<real>& pbk = run.sediment.bed.pbk;
  const int ncells = run.geometry.ncells;
  const int nsed = s.nsed;
  sed_layer_record& layer = run.sediment.layer_table(n);
  // Without a first layer's composition no fraction would be set and no
  // sediment could move.
  if (!layer.layer_specified) {
    if (n == 1) diag_error(run.diag, "Bed composition for first layer must be specified");
    // A deeper layer that was not specified keeps zero fractions for now; copy_compositions fills
    // it once all layers are through, provided it has no method.
    return;
  }
  if (layer.composition_method == composition_none) choose_composition(run, n);

  // Percentile diameters of this layer in mm, the unit that diam and dlim still have here.
  array1<real> a, b, c;
  switch (layer.composition_method) {
    case composition_none:
      if (n == 1) diag_error(run.diag, "Bed composition for first layer must be specified");
      break;
    case composition_d50_sigma:
      mark_output(s, {35, 50, 90});
      read_percentile_map(run, layer, 50, a);
      gsd_lognormal_d50(ncells, nsed, p.diam, p.dlim, a, layer.sigma, pbk, n);
      break;
    case composition_d16_d50_d84:
      mark_output(s, {16, 50, 84});
      read_percentile_map(run, layer, 16, a);
      read_percentile_map(run, layer, 50, b);
      read_percentile_map(run, layer, 84, c);
      gsd_lognormal_d16_d84(ncells, nsed, p.diam, p.dlim, a, b, c, pbk, n);
      break;
    case composition_d35_d50_d90:
      mark_output(s, {35, 50, 90});
      read_percentile_map(run, layer, 35, a);
      read_percentile_map(run, layer, 50, b);
      read_percentile_map(run, layer, 90, c);
      gsd_lognormal_d35_d90(ncells, nsed, p.diam, p.dlim, a, b, c, pbk, n);
      break;
    case composition_size_class_fractions: {
      mark_output(s, {35, 50, 90});
      real sum = 0.0f;
      // The sum is taken over the layer's own list, which is then normalised in place: 2, 1 and 1
      // become 0.5, 0.25 and 0.25.
      for (real f : layer.class_fractions) sum += f;
      // Fractions that sum to nothing describe no bed.
      if (!(sum > 0.0f)) diag_error(run.diag, "Sediment size class fractions sum to zero", layer_line(n));
      for (real& f : layer.class_fractions) f /= sum;
      for (int k = 1; k <= nsed; ++k) {
        // Classes beyond the end of the list get nothing: one fraction in a bed of five classes
        // gives 1, 0, 0, 0, 0.
        const real f = k <= layer.class_fractions.size() ? layer.class_fractions(k) : 0.0f;
        for (int i = 1; i <= pbk.size1(); ++i) pbk(i, k, n) = f;
      }
      break;
    }
    case composition_fractions_dataset:
      mark_output(s, {35, 50, 90});
      sed_frac_dsets_read(run, n);
      break;
    case composition_percentiles:
      for (int slot = 1; slot <= percentile_count; ++slot) {
        if (layer.pct_slots[static_cast<std::size_t>(slot - 1)].pct_given) {
          s.pct_output[static_cast<std::size_t>(slot - 1)] = true;
        }
      }
      sed_pct_dsets_read(run, n);
      break;
    default:
      break;
  }
}

// A layer without a composition takes that of the nearest layer above
// that has one.
void copy_compositions(model_run& run) {
  sed_layer_table& layers = run.sediment.layer_table;
  array3<real>& pbk = run.sediment.bed.pbk;
  // Going downwards matters: a layer filled here has a method afterwards and serves as the source
  // for the next one. Layer 1 has a composition by now, or layer_composition would have stopped,
  // so the search upwards finds a source.
  for (int n = 2; n <= run.sediment.settings.nlayers; ++n) {
    if (layers(n).composition_method != composition_none) continue;
    for (int m = n - 1; m >= 1; --m) {
      if (layers(m).composition_method == composition_none) continue;
      for (int k = 1; k <= pbk.size2(); ++k)
        for (int i = 1; i <= pbk.size1(); ++i) pbk(i, k, n) = pbk(i, k, m);
      layers(n).composition_method = layers(m).composition_method;
      // The slots go along with the fractions, including any percentile values sed_pct_dsets_read
      // stored in them.
      layers(n).pct_slots = layers(m).pct_slots;
      break;
    }
  }
}

void fill_layer(array2<real>& db, int n, real value) {
  for (int i = 1; i <= db.size1(); ++i) db(i, n) = value;
}

void layer_thicknesses(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_layer_table& layers = run.sediment.layer_table;
  array2<real>& db = run.sediment.bed.db;
  const int ncellsD = run.geometry.ncellsD;
  db.resize(ncellsD, s.nlayers, 0.0f);
  for (int n = 1; n <= s.nlayers; ++n) {
    sed_layer_record& layer = layers(n);
    switch (layer.thickness_method) {
      case thickness_constant:
      case thickness_layer_thickness:
        // A thickness given in the list is a constant one like the other.
        if (!(layer.thickness > 0.0f)) {
          // The negated comparison also catches a thickness that is not a number.
          diag_error(run.diag, "Bed layer thickness must be larger than 0", layer_line(n),
                     ff::list() << "  Layer thickness: " << layer.thickness);
        }
        fill_layer(db, n, layer.thickness);
        break;
      case thickness_layer_dataset: {
        array1<real> work(ncellsD, 0.0f);
        int status = 0;
        read_scal_dset_nolu(run, trimmed(layer.thickness_file), trimmed(layer.thickness_path), work, status);
        if (status != 0) diag_error(run.diag, "Problem reading bed layer thickness dataset");
        for (int i = 1; i <= ncellsD; ++i) db(i, n) = work(i);
        break;
      }
      default:
        // A layer without a method follows layer 1 if that one has a method. Layer 1 is already
        // done, so its column of db can be copied without reading a dataset again.
        if (n >= 2 && layers(1).thickness_method != thickness_none) {
          for (int i = 1; i <= ncellsD; ++i) db(i, n) = db(i, 1);
          layer.thickness_method = layers(1).thickness_method;
          layer.thickness = layers(1).thickness;
          layer.thickness_file = layers(1).thickness_file;
          layer.thickness_path = layers(1).thickness_path;
        } else {
          fill_layer(db, n, s.bed_layers_max_thickness);
          layer.thickness = s.bed_layers_max_thickness;
          // Layer 1 keeps thickness_none, so later layers without a method fail the test above and
          // take the maximum thickness as well.
          if (n >= 2) layer.thickness_method = thickness_constant;
        }
        break;
    }
  }
  // Both thickness arrays start equal, so this waits until all layers are filled.
  run.sediment.bed.db1 = db;
}

}  // namespace

// The order of steps is binding. The class and layer counts are settled first because the arrays
// are sized by them. The class limits follow, since the compositions need them, and everything
// stays in mm until the last layer is composed. Only then come the change to metres, the
// logarithms and the bed percentiles.
void sed_bed_multiple_sizes(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_class_props& p = run.sediment.classes;
  sed_bed_state& b = run.sediment.bed;
  const int ncellsD = run.geometry.ncellsD;

  // At least two classes are needed below, where the outer limits are derived from an inner one.
  if (s.nsed <= 1) {
    s.nsed = 5;
    sed_class_grow(run);
  }
  if (s.nlayers < 5) {
    s.nlayers = 5;
    sed_layer_grow(run);
  }
  const int nsed = s.nsed;

  // The maximum is settled before the split thickness, which is bounded by it. The lower bound is
  // applied last and wins: with a minimum of 0.05, a split thickness of 0.1 becomes 0.125.
  s.bed_layers_max_thickness = std::max(s.bed_layers_max_thickness, 2.0f * s.bed_layers_min_thickness);
  s.layer_split_thickness =
      std::max(2.5f * s.bed_layers_min_thickness, std::min(s.layer_split_thickness, s.bed_layers_max_thickness));
  if (s.mixing_layer_constant) {
    s.mixing_layer_constant_thickness = std::max(s.mixing_layer_constant_thickness, s.bed_layers_min_thickness);
  }

  // Class diameters and limits, in mm until the bed is composed.
  p.diam.resize(nsed, 0.0f);
  p.dlim.resize(nsed + 1, 0.0f);
  const sed_class_table& classes = run.sediment.class_table;
  for (int k = 1; k <= nsed; ++k) {
    const sed_class_record& r = classes(k);
    if (r.diameter_kind == diameter_characteristic) {
      p.diam(k) = r.diameter;
    } else if (r.diameter_kind == diameter_limits) {
      // The geometric mean of the limits stands for the class: 0.1 and 0.4 mm give 0.2 mm.
      p.diam(k) = std::sqrt(r.lower_limit * r.upper_limit);
    } else {
      diag_error(run.diag, "Missing grain size for ", ff::list() << "  Size class: " << k);
    }
  }
  for (int k = 2; k <= nsed; ++k) {
    const sed_class_record& r = classes(k);
    if (r.diameter_kind == diameter_characteristic) {
      // Between neighbours the limit is their geometric mean, so diameters of 0.1 and 0.4 mm meet
      // at 0.2 mm.
      p.dlim(k) = std::sqrt(p.diam(k) * p.diam(k - 1));
    } else {
      // A class with its own limits writes both. The next class then sets the shared limit again,
      // so where two classes disagree the coarser one decides, except at the first class, handled
      // below.
      p.dlim(k) = r.lower_limit;
      p.dlim(k + 1) = r.upper_limit;
    }
  }
  if (classes(1).diameter_kind == diameter_characteristic) {
    // Chosen so that the diameter is the geometric mean of its class limits: 0.1 mm with an upper
    // limit of 0.2 mm gives 0.05 mm. It needs dlim(2), hence its place after the loop.
    p.dlim(1) = p.diam(1) * p.diam(1) / p.dlim(2);
  } else {
    p.dlim(1) = classes(1).lower_limit;
    p.dlim(2) = classes(1).upper_limit;
  }
  if (classes(nsed).diameter_kind == diameter_characteristic) {
    // The mirror of the first class: 0.4 mm with a lower limit of 0.2 mm gives an upper limit of
    // 0.8 mm.
    p.dlim(nsed + 1) = p.diam(nsed) * p.diam(nsed) / p.dlim(nsed);
  } else {
    p.dlim(nsed) = classes(nsed).lower_limit;
    p.dlim(nsed + 1) = classes(nsed).upper_limit;
  }

  b.dzbk.resize(ncellsD, nsed, 0.0f);
  b.pbkstar.resize(ncellsD, nsed, 0.0f);
  // Zeroed before any layer is composed, because layers without a composition are passed over and
  // some methods are handed the active cells only.
  b.pbk.resize(ncellsD, nsed, s.nlayers, 0.0f);
  b.pbk1.resize(ncellsD, nsed, 0.0f);
  b.pbk2.resize(ncellsD, nsed, 0.0f);
  for (int n = 1; n <= s.nlayers; ++n) layer_composition(run, n);
  copy_compositions(run);

  // From mm to metres, and not earlier: the percentile maps are compared with these values in mm.
  for (real& d : p.diam) d /= 1000.0f;
  for (real& d : p.dlim) d /= 1000.0f;
  for (int k = 1; k <= nsed; ++k)
    for (int i = 1; i <= ncellsD; ++i) b.pbk1(i, k) = b.pbk(i, k, 1);
  p.dlimln.resize(nsed + 1, 0.0f);
  // Taken from the limits in metres; before the conversion each would be larger by ln 1000, about
  // 6.9.
  for (int j = 1; j <= nsed + 1; ++j) p.dlimln(j) = std::log(p.dlim(j));
  bed_percentile_diam(run, 50, b.d50);
  bed_percentile_diam(run, 90, b.d90);
  // Comes after all layers, when mark_output has gathered the full set of percentiles.
  bed_output_percentiles(run);

  layer_thicknesses(run);
}

void sed_hardbottom_read(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  const grid_geometry& g = run.geometry;
  int status = 0;
  read_scal_dset_nolu(run, trimmed(s.hardbottom_dataset_file), trimmed(s.hardbottom_dataset_path), b.hbot, status);
  if (status != 0) {
    diag_error(run.diag, "Could not open hardbottom dataset: ", "  File: " + trimmed(s.hardbottom_dataset_file),
               "  Path: " + trimmed(s.hardbottom_dataset_path));
  }

  std::vector<int> cells;
  for (int i = 1; i <= g.ncells; ++i) {
    // Cells at -999 have no hard bottom and keep that mark. A value that is not a number is passed
    // over in the same way.
    if (!(std::fabs(b.hbot(i) + 999.0f) > 1e-4f)) continue;
    cells.push_back(i);
    const real depth = b.hbot(i);
    // The dataset gives depths, positive downwards, while zb is an elevation: a depth of 5 m
    // becomes -5 m.
    const real e = -depth;
    if (e > g.zb(i) + 0.001f) {
      diag_warning(run.diag, "Specified hard bottom above bed elevation", ff::list() << "  Cell: " << i,
                   std::string(ff::list() << "  Hard bottom depth: " << depth) + " m",
                   std::string(ff::list() << "  Water Depth: " << -g.zb(i)) + " m",
                   "  Setting bed elevation as hard bottom");
    }
    // From here hbot holds an elevation in these cells, never above the bed: -2 m over a bed at -3
    // m becomes -3 m. An excess of up to 1 mm is lowered without a warning.
    b.hbot(i) = std::min(e, g.zb(i));
  }
  s.hardbottom_count += static_cast<int>(cells.size());

  // A dataset without a single hard-bottom cell switches the feature off, and the cell lists stay
  // as they were.
  if (cells.empty()) {
    s.hardbottom_on = false;
    return;
  }
  s.hardbottom_on = true;
  const int count = static_cast<int>(cells.size());
  // Compact lists in rising cell order: hbelev(j) belongs to cell hbcells(j).
  b.hbcells.resize(count, 0);
  b.hbelev.resize(count, 0.0f);
  for (int j = 1; j <= count; ++j) {
    const int cell = cells[static_cast<std::size_t>(j - 1)];
    b.hbcells(j) = cell;
    b.hbelev(j) = b.hbot(cell);
    // A depth of 999 m would turn into -999, the mark of a cell without hard bottom; elevations
    // below -900 m stop the run.
    if (b.hbelev(j) < -900.0f) {
      diag_error(run.diag, "Could not calculate hard bottom ID", ff::list() << "  Cell: " << cell,
                 ff::list() << "  Hard bottom: " << b.hbelev(j));
    }
  }
}

}  // namespace xur
