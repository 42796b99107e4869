/*
 * Writes the sediment part of the run summary as one block of text lines. The entry point at the
 * end collects the lines in a local list, lets one helper after another append its section, and
 * hands the list to the diagnostics in a single call. The helpers only read the run, so the order
 * of the calls is the order of the report. Grain properties and bed fractions are read as they
 * stand, so they must be filled before the summary is asked for. Bed fraction statistics are
 * gathered beforehand and passed down to the layer sections.
 */
#include "sediment/sed_print.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "numerics/convection_choice.h"
#include "numerics/gradient_cards.h"
#include "numerics/solver_settings.h"
#include "run/model_run.h"
#include "sediment/sed_names.h"

namespace xur {

namespace {

// Formats in a field of w characters with d decimals. The labels below are spaced for these
// widths, so changing a width shifts the column of its value.
std::string F(double value, int w, int d) { return ff::F_or_ES(value, w, d); }
using ff::I;

// Drops the padding that code_name adds, so report lines don't end in blanks. A code outside the
// table gives an empty string. The result is copied while the padded temporary still exists.
std::string name(const name_table& t, int code) { return std::string(rtrim(code_name(t, code))); }

// For name lists indexed directly from zero, unlike the name_table lists with their first code. An
// index outside the list gives an empty name instead of a read past its end.
template <class Table>
std::string name_of(const Table& names, int index) {
  if (index < 0 || index >= static_cast<int>(names.size())) return "";
  return trimmed(names[static_cast<std::size_t>(index)]);
}

// Minimum, maximum and mean bed fraction in percent over the active cells,
// per layer and class.
struct fraction_stats {
  // Stays unsized in runs with a single grain size; the bed section returns before reading it in
  // that case.
  array3<real> v;  // (layer, class, 1 min / 2 max / 3 mean)
};

// Scans all cells once per layer and class. The mean is a plain average over cells, not weighted
// by their area. Fractions of 0.2, 0.5 and 0.3 in three cells give 20, 50 and about 33.33 percent.
fraction_stats layer_fraction_stats(const model_run& run) {
  const sed_params& s = run.sediment.settings;
  const array3<real>& pbk = run.sediment.bed.pbk;
  const int ncells = run.geometry.ncells;
  fraction_stats st;
  st.v.resize(s.nlayers, s.nsed, 3, 0.0f);
  for (int l = 1; l <= s.nlayers; ++l) {
    for (int k = 1; k <= s.nsed; ++k) {
      real lo = 0.0f, hi = 0.0f, sum = 0.0f;
      for (int i = 1; i <= ncells; ++i) {
        const real f = pbk(i, k, l);
        // The first cell seeds both extremes. Starting from the zero initial value instead would
        // hold the minimum at 0 even where every cell has some of the class.
        lo = i == 1 ? f : std::min(lo, f);
        hi = i == 1 ? f : std::max(hi, f);
        sum += f;
      }
      st.v(l, k, 1) = lo * 100.0f;
      st.v(l, k, 2) = hi * 100.0f;
      // Without cells the mean is set to 0 rather than divided by zero; minimum and maximum are
      // then 0 as well, from their initial values.
      st.v(l, k, 3) = ncells > 0 ? sum * 100.0f / static_cast<real>(ncells) : 0.0f;
    }
  }
  return st;
}

// Opens the report with the model, the capacity formula, the times and the sediment properties.
// Time steps are printed in seconds, starting times and the ramp in hours.
void model_and_timing(const model_run& run, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  out.push_back("Sediment Transport:             ON");
  out.push_back("  Transport Model:              " + name(transport_model_names, s.sed_tran_formulation));
  // The capacity limit is listed for this one transport model and left out for the others.
  if (s.sed_tran_formulation == transport_model_net) {
    out.push_back("  Max Total-load Conc. Capacity: " + F(s.concentration_capacity_max, 8, 2) + " kg/m^3");
  }
  out.push_back("  Transport Capacity Formula:   " + name(transport_formula_names, s.transport_formula));
  out.push_back("  Timing");
  // The transport and the morphologic step both come from the clock's single time step, so the two
  // lines show the same number.
  out.push_back("    Transport Time Step:       " + F(run.clock.dt, 8, 2) + " sec");
  out.push_back("    Morphologic Time Step:     " + F(run.clock.dt, 8, 2) + " sec");
  out.push_back("    Morphology Starting Time:  " + F(s.morph_start_time, 8, 2) + " hrs");
  // The bed moves during the ramp unless CALC_MORPH_DURING_RAMP OFF (or a
  // later start) holds it: a run without the card changes it from the start.
  if (run.clock.ramp_steps > 1 && s.morph_start_time < run.clock.ramp_duration) {
    // The number is right-justified in its field, so its leading blanks are stripped before it
    // goes inside the parentheses: "   24.00" becomes "(24.00 hrs)".
    const std::string ramp = F(run.clock.ramp_duration, 8, 2);
    out.push_back("      Note: The bed changes during the ramp (" + ramp.substr(ramp.find_first_not_of(' ')) +
                  " hrs); CALC_MORPH_DURING_RAMP OFF holds it until the ramp ends");
  }
  // With one size class there is no composition to change, so the line is dropped.
  if (s.nsed > 1) out.push_back("    Composition Starting Time: " + F(s.bed_composition_start_time, 8, 2) + " hrs");
  out.push_back("  Sediment Properties");
  out.push_back("    Density:                   " + F(s.sediment_density, 8, 2) + " kg/m^3");
  out.push_back("    Porosity:                 " + F(s.sediment_porosity, 6, 2) + " ");
}

// Prints either a short list for a single grain size or a table with one row per class. Diameters
// are stored in metres and printed in millimetres, so 0.0002 appears as 0.200.
void grain_sizes(const model_run& run, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  const sed_class_props& p = run.sediment.classes;
  // Critical Shields number and critical stress are shown for these two formulas only. The flag
  // picks both the headings and the row layout of the class table, so the two must be changed
  // together.
  const bool shields = s.transport_formula == formula_lund_orva || s.transport_formula == formula_watanabe;
  if (s.single_size) {
    out.push_back("    Charactestic Diameter:    " + F(p.diam(1) * 1000.0f, 8, 3) + "   mm");
    out.push_back("    Fall Velocity:          " + F(p.wsfall(1), 10, 4) + " m/s");
    out.push_back("    Corey Shape Factor:     " + F(p.coreysf(1), 10, 4));
    if (shields) {
      out.push_back("    Shields Parameter:      " + F(p.thetacr(1), 10, 4));
      out.push_back("    Critical Shear Stress:  " + F(p.taucr(1), 10, 4) + " Pa");
    }
    // At most one source is named, and the first flag that is set wins: the D50 dataset comes
    // before the transport grain size, and that before the constant one. With none set, no line is
    // written.
    if (s.gs_from_d50) {
      out.push_back("    Grain Size Determined from D50 Dataset");
    } else if (s.transport_gs_given) {
      out.push_back("    Transport Grain Size Specified");
    } else if (s.constant_gs_given) {
      out.push_back("    Constant Grain Size Specified");
    }
    return;
  }
  if (shields) {
    out.push_back("    Size   Characteristic    Fall        Shields    Critical   Corey Shape");
    out.push_back("    Class   Diameter,mm   Velocity,m/s  Parameter   Stress,Pa     Factor");
  } else {
    out.push_back("    Size   Characteristic    Fall      Corey Shape");
    out.push_back("    Class   Diameter,mm   Velocity,m/s   Factor");
  }
  for (int k = 1; k <= s.nsed; ++k) {
    std::string row = "   " + I(k, 3) + " " + "   " + F(p.diam(k) * 1000.0f, 10, 4) + "   " + F(p.wsfall(k), 10, 4);
    if (shields) {
      // The shape factor gets three decimals in this wide row and four in the narrow one below.
      row += "   " + F(p.thetacr(k), 10, 4) + "   " + F(p.taucr(k), 10, 4) + "  " + F(p.coreysf(k), 10, 3);
    } else {
      row += "   " + F(p.coreysf(k), 10, 4);
    }
    out.push_back(row);
  }
}

// Names the total-load method, then prints just the parameters that method uses. A code without a
// case of its own gets the method line alone.
void adaptation(const sed_params& s, message_lines& out) {
  out.push_back("  Total-load Adaptation Coefficient");
  out.push_back("    Method:                     " + name(adapt_total_names, s.adaptation_method_total));
  switch (s.adaptation_method_total) {
    case adapt_total_constant_length:
      out.push_back("    Adaptation length:         " + F(s.adaptation_length_total, 6, 2) + " m");
      break;
    case adapt_total_constant_time:
      out.push_back("    Adaptation time:           " + F(s.adaptation_time_total, 6, 2) + " sec");
      break;
    case adapt_total_spatial_length:
      out.push_back("    Adaptation length file:     " + trimmed(s.adaptation_length_dataset_file));
      out.push_back("    Adaptation length path:     " + trimmed(s.adaptation_length_dataset_path));
      break;
    case adapt_total_constant_eros_depo_length:
      out.push_back("    Erosion length:            " + F(s.adaptation_eros_length_total, 6, 2) + " m");
      out.push_back("    Deposition length:         " + F(s.adaptation_depo_length_total, 6, 2) + " m");
      break;
    // These two methods build on separate bed-load and suspended-load lengths, so the method and
    // parameter of each part are listed in turn.
    case adapt_total_max_bed_susp_length:
    case adapt_total_wght_avg_bed_susp_length:
      out.push_back("  Bed-load Adaptation Coefficient");
      out.push_back("    Method:                     " + name(adapt_bed_names, s.adaptation_method_bed));
      // Bed-load methods without a branch here, such as SPATIAL_LENGTH, show their name and no
      // parameter.
      if (s.adaptation_method_bed == adapt_bed_constant_length) {
        out.push_back("    Adaptation length:         " + F(s.adaptation_length_bed, 6, 2) + " m");
      } else if (s.adaptation_method_bed == adapt_bed_constant_time) {
        out.push_back("    Adaptation time:           " + F(s.adaptation_time_bed, 6, 2) + " sec");
      } else if (s.adaptation_method_bed == adapt_bed_depth_dependant) {
        out.push_back("    Depth dependant factor:    " + F(s.adaptation_depth_factor_bed, 6, 2));
      }
      out.push_back("  Suspended-load Adaptation Coefficient ");
      out.push_back("    Method:                     " + name(adapt_suspended_names, s.adaptation_method_suspended));
      // Just the three constant methods print a value; for the others, such as LIN or GALLAPPATTI,
      // the name stands alone.
      if (s.adaptation_method_suspended == adapt_susp_constant_length) {
        out.push_back("    Adaptation length:         " + F(s.adaptation_length_suspended, 6, 2) + " m");
      } else if (s.adaptation_method_suspended == adapt_susp_constant_time) {
        out.push_back("    Adaptation time:           " + F(s.adaptation_time_suspended, 6, 2) + " sec");
      } else if (s.adaptation_method_suspended == adapt_susp_constant_alpha) {
        out.push_back("    Adaptation coefficient:    " + F(s.adaptation_coefficient_suspended, 6, 2));
      }
      break;
    default:
      break;
  }
}

// Covers hard bottom, avalanching, scaling, bed slope, hiding, mixing, inflow and the total-load
// correction. Settings that belong to an option are printed only while that option is in force.
void hard_bottom_to_mixing(const model_run& run, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  if (s.hardbottom_on) {
    out.push_back("  Hardbottom:                   ON");
    out.push_back("    Hardbottom file:           " + trimmed(s.hardbottom_dataset_file));
    // A path of blanks counts as not given, so the label isn't printed with nothing after it.
    if (!trimmed(s.hardbottom_dataset_path).empty()) {
      out.push_back("    Hardbottom path:           " + trimmed(s.hardbottom_dataset_path));
    }
  } else {
    out.push_back("  Hardbottom:                   OFF");
  }
  if (s.use_avalanching) {
    out.push_back("  Avalanching:                  ON");
    // The setting holds the tangent of the repose angle, so the arctangent is taken and converted
    // from radians: 0.6249 prints as about 32.00 degrees.
    out.push_back("    Repose angle:               " + F(std::atan(s.repose_angle) / deg_to_rad, 6, 2) + " deg");
    out.push_back("    Relaxation coefficient:     " + F(s.avalanche_relax, 6, 2));
    out.push_back("    Maximum iterations:         " + I(s.avalanche_maximum_iterations, 3));
  } else {
    out.push_back("  Avalanching:                  OFF");
  }
  out.push_back("  Scaling factors ");
  out.push_back("    Suspended Load:           " + F(s.susp_load_scale_factor, 6, 2));
  out.push_back("    Bed Load:                 " + F(s.bed_load_scale_factor, 6, 2));
  out.push_back("    Morphologic:              " + F(s.morph_accel_factor, 6, 2));
  out.push_back("  Bed slope effects");
  out.push_back("    Diffusion coefficient:    " + F(s.bedslope_diffusion_coefficient, 6, 2));
  out.push_back("    Transport Correction:       " + name(bedslope_names, s.bedslope_transport_formulation));
  if (s.bedslope_transport_formulation == bedslope_bailard) {
    out.push_back("    Bed-load coefficient:     " + F(s.bedslope_bedload_coefficient, 6, 2));
    out.push_back("    Susp-load coefficient:    " + F(s.bedslope_suspended_coefficient, 6, 2));
  }
  // Hiding and exposure matter only where grain sizes differ, either between cells through a
  // variable D50 or between the classes of a mixture.
  if (s.variable_d50 || !s.single_size) {
    out.push_back("  Hiding and Exposure");
    out.push_back("    Formulation                 " + name(hiding_formula_names, s.hiding_exposure_formula));
    // Of the hiding formulas, only these two have their coefficient reported.
    if (s.hiding_exposure_formula == hiding_formula_parker || s.hiding_exposure_formula == hiding_formula_wu) {
      out.push_back("    Coefficient:              " + F(s.hiding_exposure_coefficient, 6, 2));
    }
  }
  // The comparison relies on the order of the codes: NET is 1 and A-D is 2, while EXNER, WATANABE
  // and LUND_ORVA lie above. A new model numbered above A-D would lose the mixing and correction
  // lines.
  const bool net = s.sed_tran_formulation <= transport_model_a_d;
  if (net) {
    // A constant mixing coefficient takes the place of the Schmidt number in the report, so
    // exactly one of the two appears.
    if (s.constant_mix_on) {
      out.push_back("  Constant Mixing Coefficient:" + F(s.sediment_constant_mix_coeff, 6, 2));
    } else {
      out.push_back("  Schmidt Number:             " + F(s.schmidt_number, 8, 2));
    }
  }
  // The inflow factor is printed for every transport model, which is why it stands between the two
  // blocks that depend on the flag.
  out.push_back("  Inflow Loading Factor:      " + F(run.sediment.inputs.sediment_inflow_loading_factor, 6, 2));
  if (net) {
    if (s.conc_profile == conc_profile_constant) {
      out.push_back("  Constant Total Load Correction Factor: " + F(s.total_load_corr_factor_constant, 6, 2));
    } else {
      out.push_back(s.conc_profile == conc_profile_exponential ? "  Concentration profile:        EXPONENTIAL"
                                                               : "  Concentration profile:        ROUSE");
      out.push_back("   Note: Used for Total Load Correction Factor");
    }
  }
}

// Slots are numbered from 1 and the array from 0, hence the subtraction. The percentile must be
// one that has a slot; the callers pass 16, 35, 50, 84 and 90.
void dataset_lines(const sed_params& s, const sed_layer_record& layer, int percentile, message_lines& out) {
  const pct_slot& p = layer.pct_slots[static_cast<std::size_t>(s.percentile_slot(percentile) - 1)];
  const std::string d = "    D" + std::to_string(percentile);
  out.push_back(d + " Dataset File:           " + trimmed(p.pct_file));
  out.push_back(d + " Dataset Path:           " + trimmed(p.pct_path));
}

// Shows the fractions found on the grid for layer l. The statistics must have been sized for this
// layer, which the entry point ensures for runs with size classes.
void statistics_block(const model_run& run, const fraction_stats& st, int l, message_lines& out) {
  const sed_class_props& p = run.sediment.classes;
  out.push_back("    Layer grain size distribution summary (all cells)");
  out.push_back("            Lower     Upper  Characteristic   Minimum    Maximum     Mean");
  out.push_back("    Class  bound,mm  bound,mm  diameter,mm   fraction,% fraction,% fraction,%");
  for (int k = 1; k <= run.sediment.settings.nsed; ++k) {
    // Class k lies between bounds k and k + 1, so the bounds array needs one entry more than there
    // are classes: with 3 classes the last row reads bound 4.
    out.push_back("   " + I(k, 5) + "  " + F(p.dlim(k) * 1000.0f, 8, 3) + "  " + F(p.dlim(k + 1) * 1000.0f, 8, 3) +
                  "  " + F(p.diam(k) * 1000.0f, 8, 3) + "    " + "   " + F(st.v(l, k, 1), 8, 2) + "   " +
                  F(st.v(l, k, 2), 8, 2) + "   " + F(st.v(l, k, 3), 8, 2));
  }
}

// Prints the fractions held in the layer record itself, one per class, where the statistics block
// instead summarises the values on the grid.
void fractions_block(const model_run& run, const sed_layer_record& layer, message_lines& out) {
  const sed_class_props& p = run.sediment.classes;
  out.push_back("            Lower     Upper  Characteristic  Size Class");
  out.push_back("    Class  bound,mm  bound,mm  diameter,mm   Fraction,% ");
  for (int k = 1; k <= run.sediment.settings.nsed; ++k) {
    // A list shorter than the number of classes is filled up with zeros. With 3 fractions and 5
    // classes, rows 4 and 5 show 0 percent.
    const real f = k <= layer.class_fractions.size() ? layer.class_fractions(k) : 0.0f;
    out.push_back("   " + I(k, 5) + "  " + F(p.dlim(k) * 1000.0f, 8, 3) + "  " + F(p.dlim(k + 1) * 1000.0f, 8, 3) +
                  "  " + F(p.diam(k) * 1000.0f, 8, 3) + "       " + F(f * 100.0f, 8, 2));
  }
}

// Describes layers l to last from the record of layer l alone; the statistics are those of layer l
// too, not of the whole range.
void layer_group(const model_run& run, const fraction_stats& st, int l, int last, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  const sed_layer_record& layer = run.sediment.layer_table(l);
  if (last == l) {
    out.push_back("   Bed Layer: " + I(l, 2));
  } else {
    out.push_back("   Bed Layers: " + I(l, 2) + " - " + I(last, 2));
  }
  out.push_back("    Layer Thickness Method:     " + name(thickness_method_names, layer.thickness_method));
  // A thickness read from a dataset has no single value to print, so its file and path are shown
  // instead.
  if (layer.thickness_method == thickness_layer_dataset) {
    out.push_back("    Layer Thickness Dataset File:   " + trimmed(layer.thickness_file));
    out.push_back("    Layer Thickness Dataset Path:   " + trimmed(layer.thickness_path));
  } else {
    out.push_back("    Layer Thickness:          " + F(layer.thickness, 6, 2) + " m");
  }
  out.push_back("    Composition Method:         " + name(composition_method_names, layer.composition_method));
  // The method decides which input datasets are listed and whether grid statistics or the given
  // fractions follow. Methods without a case, FRACTIONS_DATASET among them, end after the method
  // line.
  switch (layer.composition_method) {
    case composition_d50_sigma:
      dataset_lines(s, layer, 50, out);
      out.push_back("    Geometric standard deviation:" + F(layer.sigma, 6, 3) + " mm");
      statistics_block(run, st, l, out);
      break;
    case composition_d16_d50_d84:
      for (int pc : {16, 50, 84}) dataset_lines(s, layer, pc, out);
      statistics_block(run, st, l, out);
      break;
    case composition_d35_d50_d90:
      for (int pc : {35, 50, 90}) dataset_lines(s, layer, pc, out);
      statistics_block(run, st, l, out);
      break;
    case composition_size_class_fractions:
      fractions_block(run, layer, out);
      break;
    case composition_percentiles:
      // The percentile list and the slots run in parallel, so one slot number finds both the label
      // and the dataset. Slots that were not given are skipped.
      for (int slot = 1; slot <= percentile_count; ++slot) {
        const pct_slot& p = layer.pct_slots[static_cast<std::size_t>(slot - 1)];
        if (!p.pct_given) continue;
        const std::string d = "    D" + I(percentile_list[static_cast<std::size_t>(slot - 1)], 2) + " Dataset";
        out.push_back(d + " File:            " + trimmed(p.pct_file));
        out.push_back(d + " Path:            " + trimmed(p.pct_path));
      }
      statistics_block(run, st, l, out);
      break;
    default:
      break;
  }
}

// Single-size runs get only the D50 lines and return; the mixing layer, the thickness limits and
// the layer groups are for runs with size classes.
void bed(const model_run& run, const fraction_stats& st, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  if (s.single_size) {
    if (s.variable_d50) {
      out.push_back("  Variable D50:                 ON");
      // The D50 dataset is taken from the record of the first bed layer, even though the run has
      // just one grain size.
      const sed_layer_record& layer = run.sediment.layer_table(1);
      const pct_slot& p = layer.pct_slots[static_cast<std::size_t>(s.percentile_slot(50) - 1)];
      out.push_back("    D50 Dataset File:           " + trimmed(p.pct_file));
      out.push_back("    D50 Dataset Path:           " + trimmed(p.pct_path));
    } else {
      out.push_back("  Variable D50:                 OFF");
    }
    return;
  }
  out.push_back("  Mixing Layer");
  if (s.mixing_layer_constant) {
    out.push_back("    Formulation:                CONSTANT");
    out.push_back("    Thickness:                 " + F(s.mixing_layer_constant_thickness, 6, 2));
  } else {
    out.push_back("    Formulation:                AUTOMATIC");
  }
  out.push_back("  Minimum Layer Thickness:    " + F(s.bed_layers_min_thickness, 6, 2));
  out.push_back("  Maximum Layer Thickness:    " + F(s.bed_layers_max_thickness, 6, 2));
  out.push_back("  Number of Bed Layers:         " + I(s.nlayers, 2));
  const sed_layer_table& layers = run.sediment.layer_table;
  for (int l = 1; l <= s.nlayers; ++l) {
    // A layer without a composition of its own has already been covered by the group above it. If
    // the first layers have none, no group is printed for them.
    if (layers(l).composition_method == composition_none) continue;
    // The group grows over the following layers that have no composition. With methods set for
    // layers 1 and 4 of 5, the groups are 1 - 3 and 4 - 5. The bound is tested first, so no record
    // past the last layer is read.
    int last = l;
    while (last + 1 <= s.nlayers && layers(last + 1).composition_method == composition_none) ++last;
    layer_group(run, st, l, last, out);
  }
}

// Closes the report with choices partly shared with the rest of the run: solver, time scheme,
// advection and derivatives come from the run's own settings, the iteration limits from the
// sediment ones.
void balance_and_numerics(const model_run& run, message_lines& out) {
  const sed_params& s = run.sediment.settings;
  const run_clock& c = run.clock;
  out.push_back(s.global_sediment_budget ? "  Global Sediment Balance Log:  ON" : "  Global Sediment Balance Log:  OFF");
  out.push_back("  Numerical Methods");
  out.push_back("    Matrix Solver:              " + name_of(solver_name_table, run.eq_solver.solver_type));
  // Any order other than 1 is reported as three-level, and the weighting factor is shown only
  // then.
  if (c.time_order == 1) {
    out.push_back("    Temporal Scheme:            TWO-LEVEL");
  } else {
    out.push_back("    Temporal Scheme:            THREE-LEVEL");
    out.push_back("    Implicit Weighting Factor:  " + F(c.implicit_weight, 6, 2));
  }
  out.push_back("    Advection Scheme:           " + name_of(advection_scheme_names, run.advection.advection_scheme));
  out.push_back("    Spatial Derivative Scheme:  " +
                name_of(der_method_names, static_cast<int>(run.der_settings.der_method)));
  out.push_back("    Maximum transport iterations:" + I(s.sediment_max_iterations, 3));
  // Bed iterations are listed only for runs with size classes.
  if (!s.single_size) out.push_back("    Maximum bed iterations:    " + I(s.max_bed_iterations, 3));
}

}  // namespace

// The run is passed as non-const for the sake of its diagnostics, which receive the finished
// block; the settings are only read.
void sed_print(model_run& run) {
  const sed_params& s = run.sediment.settings;
  // The list starts with one empty line, which sets the block off from what was written before it.
  message_lines out{""};
  // With sediment off, a single line is written and the function returns before any grain or bed
  // array is read.
  if (!s.calc_sed) {
    out.push_back("Sediment Transport:             OFF");
    diag_write_block(run.diag, out);
    return;
  }
  fraction_stats st;
  // The statistics need at least one layer and one class to have valid extents. If they are
  // skipped, the loops over layers or classes further down don't run either, so the unsized array
  // isn't read.
  if (!s.single_size && s.nlayers >= 1 && s.nsed >= 1) st = layer_fraction_stats(run);
  model_and_timing(run, out);
  grain_sizes(run, out);
  adaptation(s, out);
  hard_bottom_to_mixing(run, out);
  bed(run, st, out);
  balance_and_numerics(run, out);
  diag_write_block(run.diag, out);
}

}  // namespace xur
