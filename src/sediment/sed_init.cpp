#include "sediment/sed_init.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"
#include "sediment/pct_datasets.h"
#include "sediment/sed_bed.h"
#include "sediment/sed_table_grow.h"
#include "sediment/transport/constant_waves.h"
#include "sediment/transport/critical_shields.h"
#include "sediment/transport/sed_bnd_read.h"
#include "sediment/transport/settling_velocity.h"
#include "sediment/transport/totcorr_tables.h"
#include "structures/structures.h"

namespace xur {

namespace {

constexpr real no_hard_bottom = -999.0f;

std::string value_line(const char* label, real v) { return ff::list() << label << v; }
std::string count_line(const char* label, int v) { return ff::list() << label << v; }

// ---- Step 1: derived constants ----------------------------------------------

void derived_constants(model_run& run) {
  sed_params& s = run.sediment.settings;
  const real rho = run.flow_constants.water_density;
  s.one_minus_porosity = 1.0f - s.sediment_porosity;
  // Grains no denser than the water neither settle nor rest on the bed:
  // subgrav would be 0 or negative and D* and every fall velocity NaN.
  if (!(s.sediment_density > rho)) {
    diag_error(run.diag, "Sediment density must be larger than the water density",
               value_line("  SEDIMENT_DENSITY: ", s.sediment_density) + " kg/m^3",
               value_line("  Water density: ", rho) + " kg/m^3");
  }
  s.subgrav = (s.sediment_density / rho - 1.0f) * grav;
  s.dstar_factor = std::cbrt(s.subgrav) / std::pow(run.flow_constants.kin_viscosity, 2.0f / 3.0f);
}

// ---- Step 3: one grain size -------------------------------------------------

// The D50 dataset of the top layer, in mm in the file, into d50 in m.
void read_d50_dataset(model_run& run, const pct_slot& slot) {
  array1<real>& d50 = run.sediment.bed.d50;
  int status = 0;
  read_scal_dset_nolu(run, trimmed(slot.pct_file), trimmed(slot.pct_path), d50, status);
  if (status < 0) pct_dset_not_found(run, slot.pct_file, slot.pct_path);
  for (real& v : d50) v /= 1000.0f;
}

void one_size_bed(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  const grid_geometry& g = run.geometry;
  b.pbk.resize(g.ncellsD, 1, 1, 1.0f);

  const sed_layer_table& layers = run.sediment.layer_table;
  const std::size_t d50_slot = static_cast<std::size_t>(s.percentile_slot(50) - 1);
  auto d50_dataset_named = [&] { return !layers.empty() && !trimmed(layers(1).pct_slots[d50_slot].pct_file).empty(); };
  if (s.nlayers == 1 && d50_dataset_named()) s.variable_d50 = true;
  if (s.constant_gs_given) s.variable_d50 = false;
  if (s.variable_d50) {
    if (!d50_dataset_named()) {
      diag_warning(run.diag, "Missing D50 dataset for variable D50", "  Using transport grain size as D50");
      s.variable_d50 = false;
    } else {
      read_d50_dataset(run, layers(1).pct_slots[d50_slot]);
    }
  }

  // Without a class (or with a class that only a fall velocity card made)
  // the grain size can only come from the D50 map; with no map either
  // there is no grain size at all.
  const sed_class_table& classes = run.sediment.class_table;
  if (classes.empty() || !(classes(1).diameter > 0.0f)) {
    if (!s.variable_d50) diag_error(run.diag, "Missing grain size for ", count_line("  Size class: ", 1));
    s.gs_from_d50 = true;
    s.nsed = 1;
    s.nlayers = 1;
    sed_class_grow(run);
    sed_layer_grow(run);
    double sum = 0.0;
    for (int i = 1; i <= g.ncells; ++i) sum += b.d50(i);
    run.sediment.class_table(1).diameter = static_cast<real>(1000.0 * sum / std::max(g.ncells, 1));
  }

  array1<real>& diam = run.sediment.classes.diam;
  diam.resize(s.nsed, run.sediment.class_table(1).diameter / 1000.0f);
  if (!s.variable_d50) b.d50.fill(diam(1));
  for (int i = 1; i <= b.d50.size(); ++i) b.d90(i) = 2.5f * b.d50(i);
}

// ---- Step 4: grain properties per class -------------------------------------

void class_properties(model_run& run) {
  const sed_params& s = run.sediment.settings;
  sed_class_props& p = run.sediment.classes;
  const int nsed = s.nsed;
  const real nu = run.flow_constants.kin_viscosity;
  for (array1<real>* a : {&p.wsfall, &p.dstar, &p.thetacr, &p.taucr}) a->resize(nsed, 0.0f);
  p.coreysf.resize(nsed, s.sediment_corey_shape_factor);

  for (int k = 1; k <= nsed; ++k) {
    const sed_class_record& r = run.sediment.class_table(k);
    const real d = p.diam(k);
    p.dstar(k) = s.dstar_factor * d;
    // A class whose block gave no shape factor takes the card's.
    if (r.corey_given) p.coreysf(k) = r.corey;

    switch (r.fall_method) {
      case fall_given: p.wsfall(k) = r.fall_velocity; break;
      case fall_wu: p.wsfall(k) = settling_velocity_shape(nu, p.coreysf(k), d, p.dstar(k)); break;
      default: p.wsfall(k) = settling_velocity_hindered(nu, d, p.dstar(k), 0.0f); break;
    }
    // The adaptation divides by the fall velocity: a grain that does not
    // settle has no place in the model.
    if (!(p.wsfall(k) > 0.0f)) diag_error(run.diag, "Problem specifying sediment fall velocity");

    const real F = d * grav * (s.sediment_density - run.flow_constants.water_density);
    switch (r.shear_method) {
      case shear_given_shields:
        p.thetacr(k) = r.critical_shields;
        p.taucr(k) = F * p.thetacr(k);
        break;
      case shear_given_stress:
        p.taucr(k) = r.critical_stress;
        p.thetacr(k) = p.taucr(k) / F;
        break;
      case shear_wu:
        p.thetacr(k) = dstar_coefficients(p.dstar(k));
        p.taucr(k) = F * p.thetacr(k);
        break;
      default:
        p.thetacr(k) = critical_shields_number(p.dstar(k));
        p.taucr(k) = F * p.thetacr(k);
        break;
    }
    if (!(p.thetacr(k) >= 0.0f) || !(p.taucr(k) >= 0.0f)) {
      diag_error(run.diag, "Problem specifying incipient motion");
    }
  }
}

// ---- Step 5: the state ------------------------------------------------------

// The adaptation lengths of the SPATIAL_LENGTH method. A length of 0 or
// less would divide by zero (or turn the relaxation round) in every step,
// so it stops the run at once, naming where it lies.
void read_adaptation_lengths(model_run& run) {
  const sed_params& s = run.sediment.settings;
  array1<real>& L = run.sediment.conc.vLtot;
  std::string file = trimmed(s.adaptation_length_dataset_file);
  const std::string path = trimmed(s.adaptation_length_dataset_path);
  if (file.empty() || path.empty()) {
    diag_error(run.diag, "Missing adaptation length dataset", "  Card: ADAPTATION_LENGTH_DATASET");
  }
  // A name without its folder lies beside the card file, as the other
  // dataset cards take it.
  const std::string beside = trimmed(run.files.flow_path) + file;
  if (!file_exists(file) && file_exists(beside)) file = beside;
  int status = 0;
  read_scal_dset_nolu(run, file, path, L, status);
  for (int i = 1; i <= run.geometry.ncells; ++i) {
    if (!(L(i) > 0.0f)) {
      diag_error(run.diag, "Adaptation length must be larger than 0", "  File: " + file, "  Path: " + path,
                 count_line("  Cell: ", i), value_line("  Adaptation length: ", L(i)) + " m");
    }
  }
}

void state_arrays(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncellsD;
  const int nsed = s.nsed;
  const bool three_level = run.clock.time_order == 2;

  c.Ctk.resize(n, nsed, 0.0f);
  c.Ctk1.resize(n, nsed, 0.0f);
  c.Ct.resize(n, 0.0f);
  if (three_level) c.Ctk2.resize(n, nsed, 0.0f);
  c.Ctkstar.resize(n, nsed, 0.0f);
  c.CtstarP.resize(n, nsed, 0.0f);
  c.Ctstar.resize(n, 0.0f);
  c.rsk.resize(n, nsed, 1.0f);
  c.fsusp.resize(n, 1.0f);
  c.crefk.resize(n, nsed, 0.0f);
  c.epsk.resize(n, nsed, 0.0f);
  c.dCtkx.resize(n, nsed, 0.0f);
  c.dCtky.resize(n, nsed, 0.0f);
  c.ctkres.resize(n, 0.0f);
  c.concres.resize(n, 0.0f);
  c.qtx.resize(n, 0.0f);
  c.qty.resize(n, 0.0f);
  b.dzb.resize(n, 0.0f);
  b.zb1 = run.geometry.zb;
  b.zb0 = run.geometry.zb;
  c.alphat.resize(n, 1.0f);
  c.ws_cell.resize(n, 0.0f);

  const int method = s.adaptation_method_total;
  if (method > adapt_total_constant_eros_depo_length) {
    c.vLbed.resize(n, s.adaptation_length_bed);
    c.vLsus.resize(n, s.adaptation_length_suspended);
  }
  if (method == adapt_total_spatial_length || method > adapt_total_constant_eros_depo_length) {
    c.vLtot.resize(n, s.adaptation_length_total);
    if (method == adapt_total_spatial_length) read_adaptation_lengths(run);
  }

  // From here on the repose angle holds the critical bed slope.
  s.repose_angle = std::tan(s.repose_angle * deg_to_rad);
  c.Sb.resize(n, nsed, 0.0f);
  s.bedslope_transport_formulation = std::max(s.bedslope_transport_formulation, static_cast<int>(bedslope_none));
  c.slopek.resize(n, nsed, 0.0f);
  if (s.sed_tran_formulation == transport_model_a_d) c.adk.resize(run.geometry.ncells, nsed, 0.0f);

  if (s.hiding_exposure_formula < 0) {
    s.hiding_exposure_formula = (nsed == 1 && s.variable_d50) ? hiding_formula_parker : hiding_formula_wu;
  }
  // Every capacity formula divides by the hiding coefficient, so it exists
  // whatever the formula; 1 where no hiding routine writes it.
  c.varsigma.resize(n, nsed, 1.0f);
  if (s.hiding_exposure_coefficient < 0.0f) {
    switch (s.transport_formula) {
      case formula_lund_orva: s.hiding_exposure_coefficient = 1.0f; break;
      case formula_van_rijn: s.hiding_exposure_coefficient = 0.3f; break;
      case formula_watanabe: s.hiding_exposure_coefficient = 0.5f; break;
      case formula_soulsby: s.hiding_exposure_coefficient = 0.3f; break;
      case formula_wu: s.hiding_exposure_coefficient = 0.6f; break;
      default: break;
    }
  }

  // Labels of the classes in dataset names: two digits, more when the
  // number needs them.
  s.class_labels.clear();
  for (int k = 1; k <= std::max(nsed, 20); ++k) {
    char label[16];
    std::snprintf(label, sizeof label, "%02d", k);
    s.class_labels.emplace_back(label);
  }
}

// ---- Step 7: waves, iterations, inputs, correction and limits ----------------

void inputs_and_limits(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_conc_state& c = run.sediment.conc;
  const int n = run.geometry.ncellsD;
  const int nsed = s.nsed;

  if (s.constant_waves) {
    run.control.run_mode = mode_constant_waves;
    constant_waves_init(run);
  }

  if (s.sediment_max_iterations < 0) {
    const real ncells = static_cast<real>(run.geometry.ncells);
    s.sediment_max_iterations =
        static_cast<int>(std::sqrt(ncells / 1000.0f) * 0.15f * std::pow(static_cast<real>(nsed), 0.7f) *
                         std::pow(s.morph_accel_factor, 0.8f)) +
        18;
  }
  s.sediment_max_iterations = std::max(s.sediment_max_iterations, 5);
  s.max_iterations_copy = s.sediment_max_iterations;
  s.sed_efflux_cum = 0.0f;
  s.sed_dried_cum = 0.0f;
  s.sed_susp_start = 0.0f;
  s.sed_susp_start_taken = false;

  if (!waves_on_flow_grid(run.control.run_mode)) s.wave_induced_sed_trans = false;
  if (s.wave_induced_sed_trans) {
    s.fac_roller_susp = s.roller_sed_trans_scale_factor * s.susp_load_scale_factor * s.onshore_sed_trans_scale_factor;
    s.fac_asym_bed = s.wave_asym_sed_trans_scale_factor * s.onshore_sed_trans_scale_factor * s.bed_load_scale_factor;
    s.fac_undertow_susp =
        s.susp_load_scale_factor * s.offshore_sed_trans_scale_factor * s.undertow_sed_trans_scale_factor;
    s.fac_undertow_bed =
        s.offshore_sed_trans_scale_factor * s.bed_load_scale_factor * s.undertow_sed_trans_scale_factor;
    c.Qws.resize(n, nsed, 0.0f);
    c.QwsP.resize(n, nsed, 0.0f);
  }

  s.watanabe_coef = s.a_coefficient_watanabe / run.flow_constants.water_density * gravinv;
  sed_bnd_read(run);

  const real btk0 = s.total_load_corr_factor_constant;
  c.btk.resize(n, nsed, btk0);
  c.btk1.resize(n, nsed, btk0);
  if (run.clock.time_order == 2) c.btk2.resize(n, nsed, btk0);
  if (s.conc_profile > conc_profile_constant) build_lookup_tables(run.sediment.tables, s.conc_profile);
  c.Beta_s.resize(n, nsed, btk0);
  c.ubk.resize(n, nsed, 0.0f);

  // With a constant mixing coefficient the eddy-viscosity part vanishes.
  if (s.constant_mix_on) {
    s.schmidt_number = 1e25f;
  } else {
    s.sediment_constant_mix_coeff = 0.0f;
  }
  // No concentration beyond that of the solid bed.
  s.concentration_capacity_max = std::min(s.concentration_capacity_max, s.one_minus_porosity * s.sediment_density);
}

}  // namespace

void sed_init(model_run& run) {
  sed_params& s = run.sediment.settings;
  sed_bed_state& b = run.sediment.bed;
  const int n = run.geometry.ncellsD;

  derived_constants(run);
  b.d50.resize(n, 0.0f);
  b.d90.resize(n, 0.0f);
  if (s.nsed > 1) s.single_size = false;
  if (s.single_size) {
    one_size_bed(run);
  } else {
    sed_bed_multiple_sizes(run);
  }
  class_properties(run);
  state_arrays(run);

  b.hbot.resize(n, no_hard_bottom);
  if (s.hardbottom_on) sed_hardbottom_read(run);
  struct_hardbottom(run);

  inputs_and_limits(run);
}

}  // namespace xur
