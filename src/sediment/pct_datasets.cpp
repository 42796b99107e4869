/*
 * Fills one bed layer of pbk from dataset maps, by one of two routes. Percentile maps give a
 * cumulative curve in every cell, which is read off at the class limits and differenced into
 * fractions. Fraction maps are copied in class by class without normalising. The percentile route
 * needs the class limits dlim set beforehand, rising and in the unit of the maps, and it leaves
 * the maps in the layer's slots. A map that cannot be found, or a mixture the classes do not
 * cover, ends the run.
 */
#include "sediment/pct_datasets.h"

#include <algorithm>
#include <array>
#include <vector>

#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/dataset_readers.h"
#include "run/model_run.h"

namespace xur {

namespace {

// Keeps every class present: a fraction from percentile maps stays above zero even where the curve
// is flat across the class.
constexpr real least_fraction = 1e-10f;
constexpr real least_fraction_sum = 0.8f;

// The fractions of a cell sum far below 1: the maps do not cover the
// mixture. The two lines go to the console and to the diagnostic file, and
// the run ends at once.
[[noreturn]] void fraction_sum_stop(model_run& run, int cell, int layer) {
  diag_write_block(run.diag, {"WARNING: Sum of fractions is less than 0.8",
                              ff::list() << "Cell i=" << cell << ", Bed Layer j=" << layer});
  run.diag.console.output().flush();
  throw fatal_stop();
}

}  // namespace

void pct_dset_not_found(model_run& run, const std::string& file, const std::string& path) {
  diag_write_block(run.diag, {"ERROR: Could not find percentile dataset ", "       File: " + trimmed(file),
                              "       Path: " + trimmed(path), "Check input files and restart"});
  fatal_wait(run.diag.console, "Press <RETURN> to continue...");
}

void sed_pct_dsets_read(model_run& run, int j) {
  sed_params& s = run.sediment.settings;
  sed_layer_record& layer = run.sediment.layer_table(j);
  const int nsed = s.nsed;
  const int ncells = run.geometry.ncells;
  const array1<real>& dlim = run.sediment.classes.dlim;
  array3<real>& pbk = run.sediment.bed.pbk;

  // Slot numbers of the given maps, packed to the front in slot order. The search below relies on
  // diameters that rise in this order.
  std::array<int, percentile_count> slots{};
  s.pct_count = 0;
  for (int slot = 1; slot <= percentile_count; ++slot) {
    pct_slot& p = layer.pct_slots[static_cast<std::size_t>(slot - 1)];
    if (!p.pct_given) continue;
    array1<real> work(run.geometry.ncellsD, 0.0f);
    int status = 0;
    read_scal_dset_nolu(run, trimmed(p.pct_file), trimmed(p.pct_path), work, status);
    if (status < 0) {
      p.pct_given = false;
      pct_dset_not_found(run, p.pct_file, p.pct_path);
    }
    p.pct_values = std::move(work);
    slots[static_cast<std::size_t>(s.pct_count++)] = slot;
  }

  const int n = s.pct_count;
  std::array<real, percentile_count> P{}, D{};
  std::vector<real> F(static_cast<std::size_t>(nsed + 1));
  auto f = [&F](int k) -> real& { return F[static_cast<std::size_t>(k - 1)]; };
  for (int i = 1; i <= ncells; ++i) {
    for (int m = 0; m < n; ++m) {
      const int slot = slots[static_cast<std::size_t>(m)];
      P[static_cast<std::size_t>(m)] = static_cast<real>(percentile_list[static_cast<std::size_t>(slot - 1)]);
      D[static_cast<std::size_t>(m)] = layer.pct_slots[static_cast<std::size_t>(slot - 1)].pct_values(i);
    }
    std::fill(F.begin(), F.end(), 0.0f);
    // Without any map every limit stays at 0 % and the sum check stops.
    int m0 = 0;
    // The test on n also keeps D[n - 1] from indexing before the array.
    for (int k = 1; n > 0 && k <= nsed + 1; ++k) {
      const real d = dlim(k);
      if (d < D[0]) continue;
      if (d > D[static_cast<std::size_t>(n - 1)]) {
        // The limits rise with k, so all later ones lie above the largest diameter too.
        for (int kk = k; kk <= nsed + 1; ++kk) f(kk) = 100.0f;
        break;
      }
      for (int m = m0; m + 1 < n; ++m) {
        const real lo = D[static_cast<std::size_t>(m)], hi = D[static_cast<std::size_t>(m + 1)];
        if (lo < d && d <= hi) {
          // Here hi > lo is certain, so the division is sound. With 50 % at 0.2 and 84 % at 0.4, a
          // limit of 0.3 gives t = 0.5 and 67 %.
          const real t = std::clamp((d - lo) / (hi - lo), 0.0f, 1.0f);
          f(k) = (1.0f - t) * P[static_cast<std::size_t>(m)] + t * P[static_cast<std::size_t>(m + 1)];
          m0 = m;
          break;
        }
      }
    }
    real sum = 0.0f;
    for (int k = 1; k <= nsed; ++k) {
      pbk(i, k, j) = std::max((f(k + 1) - f(k)) / 100.0f, least_fraction);
      sum += pbk(i, k, j);
    }
    // The differences telescope, so the sum is roughly the percentage between the outermost
    // limits: 0 % at the first and 75 % at the last give 0.75 and a stop.
    if (sum < least_fraction_sum) fraction_sum_stop(run, i, j);
    for (int k = 1; k <= nsed; ++k) pbk(i, k, j) /= sum;
  }
}

void sed_frac_dsets_read(model_run& run, int j) {
  const sed_params& s = run.sediment.settings;
  array3<real>& pbk = run.sediment.bed.pbk;
  const std::string file = trimmed(s.bed_fractional_composition_dataset_file);
  const std::string layer_label = "(" + std::to_string(j) + ")";
  array1<real> work(run.geometry.ncellsD, 0.0f);
  for (int k = 1; k <= s.nsed; ++k) {
    const std::string path = trimmed(s.bed_fractional_composition_dataset_path) + std::to_string(k) + layer_label;
    // Work starts from the present fractions, so a cell the reader does not write keeps its value
    // when work is copied back.
    for (int i = 1; i <= work.size(); ++i) work(i) = pbk(i, k, j);
    int status = 0;
    read_scal_dset_nolu(run, file, path, work, status);
    for (int i = 1; i <= work.size(); ++i) pbk(i, k, j) = work(i);
  }
}

}  // namespace xur
