// The previous levels of the sediment bed, the concentrations and the
// salinity: a step repeated with a smaller time step starts again from
// what store_prev_levels kept, and leaves the flow to the flow's own
// roll-back.

#include <gtest/gtest.h>

#include "run/model_run.h"
#include "run/prev_levels.h"

namespace {

using namespace xur;

// Two cells, two size classes, two bed layers; every field holds `v`.
void fill_state(model_run& run, real v) {
  run.geometry.zb = array1<real>(2, v);
  run.sediment.conc.Ctk = array2<real>(2, 2, v);
  run.sediment.conc.btk = array2<real>(2, 2, v);
  run.sediment.bed.pbk = array3<real>(2, 2, 2, v);
  run.sediment.bed.db = array2<real>(2, 2, v);
  run.sal_state.sal = array1<real>(2, v);
  run.flow.u = array1<real>(2, v);
}

TEST(PrevLevels, RestoreReturnsTheBedAndSalinityThatWereStored) {
  struct row {
    const char* what;
    bool single_size;
    int conc_profile;
    real pbk_after, btk_after;  // what a restore leaves of values stored as 1 and changed to 7
  };
  for (const row& r : {row{"several classes, a profile", false, 1, 1.0f, 1.0f},
                       row{"one size: its fractions stay", true, 1, 7.0f, 1.0f},
                       row{"no profile: its factor stays", false, 0, 1.0f, 7.0f}}) {
    SCOPED_TRACE(r.what);
    model_run run;
    run.sediment.settings.calc_sed = true;
    run.sediment.settings.single_size = r.single_size;
    run.sediment.settings.conc_profile = r.conc_profile;
    run.sal_params.calc_sal = true;
    fill_state(run, 1.0f);
    store_prev_levels(run);
    fill_state(run, 7.0f);
    restore_bed_and_salinity(run);
    EXPECT_EQ(run.geometry.zb(2), 1.0f);
    EXPECT_EQ(run.sediment.conc.Ctk(2, 2), 1.0f);
    EXPECT_EQ(run.sal_state.sal(2), 1.0f);
    EXPECT_EQ(run.sediment.bed.pbk(2, 2, 1), r.pbk_after);
    EXPECT_EQ(run.sediment.bed.db(2, 2), r.pbk_after);
    EXPECT_EQ(run.sediment.conc.btk(2, 2), r.btk_after);
    EXPECT_EQ(run.sediment.bed.pbk(2, 2, 2), 7.0f) << "only the top layer has a previous level";
    EXPECT_EQ(run.flow.u(2), 7.0f) << "the flow rolls back apart";
  }
}

// Without sediment and salinity nothing is touched, not even arrays that
// happen to exist.
TEST(PrevLevels, RestoreWithoutSedimentOrSalinityChangesNothing) {
  model_run run;
  fill_state(run, 7.0f);
  run.sediment.bed.zb1 = array1<real>(2, 1.0f);
  run.sal_state.sal1 = array1<real>(2, 1.0f);
  restore_bed_and_salinity(run);
  EXPECT_EQ(run.geometry.zb(1), 7.0f);
  EXPECT_EQ(run.sal_state.sal(1), 7.0f);
}

}  // namespace
