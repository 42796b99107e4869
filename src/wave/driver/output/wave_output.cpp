/*
 * Turns the pass-grid fields of one spectrum into its final results and writes the wave field,
 * breaking and forcing files. write_wave_output fixes the order: combine builds height, period and
 * direction in place, the block cells and the alongshore copy then alter them, and directions are
 * turned last. The fields keep the pass grid's cell order in memory; gather_row maps them to input
 * order as each row is written. A first view returns before the field files, so the second view
 * writes them, combined.
 */
#include "wave/driver/output/wave_output.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/output/field_lines.h"
#include "wave/driver/output/output_files.h"
#include "wave/driver/output/wave_output_steps.h"
#include "wave/driver/spectrum/grid_orientation.h"

namespace xur {

namespace {

// The pass grid's size and the input grid's, which differ for corners 1 and 3.
struct grid_sizes {
  int nip, njp;  // pass grid
  int ni, nj;    // input grid, the depth file's order
};

grid_sizes sizes_of(const wave_model& w) {
  const int nip = w.grid.ni, njp = w.grid.nj;
  const bool swapped = corner_turns_grid(w.orientation);
  return {nip, njp, swapped ? njp : nip, swapped ? nip : njp};
}

// Output combination over every pass cell.
void combine(model_run& run) {
  wave_model& w = run.wave;
  wave_results& r = w.results;
  const wave_options& o = w.options;
  const int ni = w.grid.ni, nj = w.grid.nj;
  const real dr = w.consts.deg_to_rad;
  const bool second_view = o.iview != 0 && w.pass.view_pass == 2;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      const real z = r.prop_height(i, j);
      // Vector mean of the forward and reflected waves, weighted by height: 2 at 0 degrees and 2
      // at 90 give atan2(2, 2), or 45 degrees.
      if (w.pass.bref_on) {
        const real d = r.Direction(i, j) * dr;
        const real b = r.back_height(i, j);
        const real db = r.back_dir(i, j) * dr;
        r.Direction(i, j) =
            std::atan2(z * std::sin(d) + b * std::sin(db), z * std::cos(d) + b * std::cos(db)) / deg_to_rad;
      }
      if (o.iview == 0) {
        // A plain sum of heights, kept as the model has always combined them.
        r.Height(i, j) = z + r.back_height(i, j);
      } else if (second_view) {
        // The two views face opposite ways, so the first view's value for a cell sits at the
        // mirrored cell and its direction gains pi, in radians: on a 10 by 6 grid, (1, 1) pairs
        // with (10, 6).
        const int im = ni + 1 - i, jm = nj + 1 - j;
        const real p = r.back_height(im, jm);
        const real q = r.view1_period(im, jm);
        const real rr = r.back_dir(im, jm) + w.consts.pi;
        const real d = r.Direction(i, j) * dr;
        const real z2 = z * z, p2 = p * p;
        // Squared heights add, so 3 and 4 give 5. The period takes the same weights: 6 and 8 give
        // (6 * 9 + 8 * 16) / 25 = 7.28.
        r.Height(i, j) = std::sqrt(z2 + p2);
        r.Direction(i, j) =
            std::atan2(z2 * std::sin(d) + p2 * std::sin(rr), z2 * std::cos(d) + p2 * std::cos(rr)) / deg_to_rad;
        // The small term keeps the divisor above zero where both heights are zero; the period is
        // then 0.
        r.Period(i, j) = (r.Period(i, j) * z2 + q * p2) / (z2 + 1e-10f + p2);
      } else {
        r.Height(i, j) = z;
      }
    }
  }
}

// The seaward cells of block.dat carry no waves.
void zero_block_cells(wave_model& w) {
  // Must follow combine, which writes every height anew. Period and direction of these cells stay
  // as they are.
  for (int j : w.pass.block_rows) {
    if (j >= 1 && j <= w.grid.nj) w.results.Height(1, j) = 0.0f;
  }
}

// An alongshore-uniform sea: the middle row's values across each column up
// to the first column that is not uniform along the rows; the last column
// keeps its own.
void alongshore_copy(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  // One condition is enough to leave the fields as combined. With block_found, a copy of the
  // middle row would also overwrite the heights zero_block_cells has just cleared.
  if (o.icur > 0 || w.spectrum.rec_wind_dir != 0.0f || w.pass.bref_on || w.pass.block_found ||
      !w.cell_lists.feature.empty()) {
    return;
  }
  const int ni = w.grid.ni, nj = w.grid.nj;
  const int mid = nj / 2;
  if (mid == 0) return;  // a one-row grid has no middle row
  wave_results& r = w.results;
  auto across = [&](auto& f, int i) {
    const auto v = f(i, mid);
    for (int j = 1; j <= nj; ++j) f(i, j) = v;
  };
  for (int i = 1; i <= ni - 1; ++i) {
    // Leaves the function, not just this column: columns after the first flagged one keep their
    // own rows even if their flag is 0.
    if (w.pass.col_flag2(i) != 0) return;
    across(r.Height, i);
    across(r.Period, i);
    across(r.Direction, i);
    if (o.ibk == 1) across(r.brk_flag, i);
    if (o.ibk >= 2) across(r.brk_diss, i);
    // A column with col_flag3 set keeps its own forces, except column ni - 1, which is copied
    // whatever that flag holds.
    if (o.irs > 0 && !(i <= ni - 2 && w.pass.col_flag3(i) != 0)) {
      across(r.force_x, i);
      across(r.force_y, i);
    }
  }
}

// Directions back in the grid's own axes; with one view they are kept
// above -99.9. No wrapping into 0 .. 360.
void turn_directions_back(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  const int k = w.orientation;
  const int ni = w.grid.ni, nj = w.grid.nj;
  wave_results& r = w.results;
  // The turn is added in place, so a second call on the same results would turn them twice. Corner
  // 3 adds 270, and 120 becomes 390.
  const real turn = static_cast<real>(k) * 90.0f;
  const bool split_turns = o.iwet == -1 || o.iwet == -3;
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= ni; ++i) {
      if (k != corner_lower_left) {
        r.Direction(i, j) += turn;
        if (split_turns) {
          r.pass_accum.swell_dir(i, j) += turn;
          r.pass_accum.sea_dir(i, j) += turn;
        }
      }
      // The floor comes after the turn: at corner 1 a direction of -150 becomes -60 and is kept,
      // at corner 0 it is raised to -99.9.
      if (o.iview == 0) {
        for (array2<real>* f : {&r.Direction, &r.pass_accum.swell_dir, &r.pass_accum.sea_dir}) {
          (*f)(i, j) = std::max(-99.9f, (*f)(i, j));
        }
      }
    }
  }
}

// Walks grid row j (input order) of a pass-grid field into `row`.
template <class T, class V>
void gather_row(const wave_model& w, const grid_sizes& g, const array2<T>& f, int j, std::vector<V>& row) {
  row.resize(static_cast<std::size_t>(g.ni));
  for (int i = 1; i <= g.ni; ++i) {
    const pass_cell c = input_to_pass(w.orientation, g.ni, g.nj, i, j);
    row[static_cast<std::size_t>(i - 1)] = static_cast<V>(f(c.i, c.j));
  }
}

void put_free(text_file& unit, const std::vector<real>& row) {
  ff::list l;
  for (real v : row) l << v;
  put_line(unit, l);
}

// A field file's selected units and fields for one block.
struct block_target {
  wave_output_unit* unit;
  const array2<real>* field;
  int width, decimals;
};

// The label, blocks and rows of wavfld and the partition files.
void write_field_blocks(model_run& run, const grid_sizes& g) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  wave_units& u = w.units;
  const wave_results& r = w.results;
  const wave_partitions& a = r.pass_accum;
  const bool wavfld = o.inolu == 0;
  // iwet -1 selects only the swell and sea files, -2 only total.wav, and other negative values all
  // three. inolu decides on wavfld independently.
  const bool total = o.iwet < 0 && o.iwet != -1;
  const bool split = o.iwet < 0 && o.iwet != -2;
  const std::string label = wave_record_label(run);

  if (wavfld) put_line(u.wave_field, label);
  if (total || split) {
    std::string wav_label;
    // With swsteer these files carry steer_cycle as their label while wavfld keeps the record
    // label; an index above 9999 goes back to the record label.
    if (o.swsteer && w.spec_index <= 9999) {
      wav_label = ff::list() << o.steer_cycle;
    } else {
      wav_label = w.stamp_high < 1 ? ff::X(1) + label : label;
    }
    if (total) put_line(u.total_wav, wav_label);
    if (split) {
      put_line(u.swell_wav, wav_label);
      put_line(u.sea_wav, wav_label);
    }
  }
  if (wavfld) write_setup_label(run);

  const bool deep = w.grid.max_depth >= 1.0f;
  std::vector<block_target> targets;
  std::vector<real> row;
  for (int block = 1; block <= 3; ++block) {
    targets.clear();
    if (block == 1) {
      if (wavfld) targets.push_back({&u.wave_field, &r.Height, 7, 3});
      if (total) targets.push_back({&u.total_wav, &r.Height, 7, 3});
      if (split) {
        targets.push_back({&u.swell_wav, &a.swell_height, 7, 3});
        targets.push_back({&u.sea_wav, &a.sea_height, 7, 3});
      }
    } else if (block == 2) {
      if (wavfld) targets.push_back({&u.wave_field, &r.Period, deep ? 5 : 7, deep ? 1 : 3});
      if (total) targets.push_back({&u.total_wav, &r.Period, 5, 1});
      if (split) {
        targets.push_back({&u.swell_wav, &a.swell_period, 5, 1});
        targets.push_back({&u.sea_wav, &a.sea_period, 5, 1});
      }
    } else {
      if (wavfld) targets.push_back({&u.wave_field, &r.Direction, 6, 1});
      if (total) targets.push_back({&u.total_wav, &r.Direction, 6, 1});
      if (split) {
        targets.push_back({&u.swell_wav, &a.swell_dir, 6, 1});
        targets.push_back({&u.sea_wav, &a.sea_dir, 6, 1});
      }
    }
    // The chosen files advance row by row together, so that the set-up row can follow the same row
    // of wavfld. The shared buffer is refilled for each target.
    for (int j = g.nj; j >= 1; --j) {
      for (const block_target& t : targets) {
        gather_row(w, g, *t.field, j, row);
        put_fixed(*t.unit, row, t.width, t.decimals);
        t.unit->end_record();
      }
      if (wavfld) write_setup_row(run, block, j);
    }
  }
  for (wave_output_unit* f : {&u.wave_field, &u.total_wav, &u.swell_wav, &u.sea_wav}) f->flush();
}

void write_break_dissipation(model_run& run, const grid_sizes& g) {
  wave_model& w = run.wave;
  wave_output_unit& unit = w.units.breaking;
  put_line(unit, wave_record_label(run));
  std::vector<real> row;
  for (int j = g.nj; j >= 1; --j) {
    gather_row(w, g, w.results.brk_diss, j, row);
    put_free(unit, row);
    unit.end_record();
  }
  unit.flush();
}

void write_break_flags(model_run& run, const grid_sizes& g) {
  wave_model& w = run.wave;
  wave_output_unit& unit = w.units.breaking;
  put_line(unit, wave_record_label(run));
  std::vector<int> row;
  for (int j = g.nj; j >= 1; --j) {
    gather_row(w, g, w.results.brk_flag, j, row);
    std::string line;
    for (std::size_t n = 0; n < row.size(); ++n) {
      line += ff::I(row[n], 5);
      // Sixteen flags of five columns make a line of 80. A row of 20 gives lines of 16 and 4; a
      // row of 16 gives one line and no empty one after it.
      if ((n + 1) % 16 == 0 || n + 1 == row.size()) {
        put_line(unit, line);
        line.clear();
      }
    }
    unit.end_record();
  }
  unit.flush();
}

void write_radstress(model_run& run, const grid_sizes& g) {
  wave_model& w = run.wave;
  wave_output_unit& unit = w.units.radstress;
  put_line(unit, wave_record_label(run));
  std::vector<real> fx, fy, pairs;
  for (int j = g.nj; j >= 1; --j) {
    gather_row(w, g, w.results.force_x, j, fx);
    gather_row(w, g, w.results.force_y, j, fy);
    // Each cell gives two neighbouring numbers, x then y, so a row of five cells holds ten.
    pairs.resize(2 * fx.size());
    for (std::size_t n = 0; n < fx.size(); ++n) {
      turn_vector_back(w.orientation, fx[n], fy[n], pairs[2 * n], pairs[2 * n + 1]);
    }
    put_free(unit, pairs);
    unit.end_record();
  }
  unit.flush();
}

}  // namespace

std::string wave_record_label(const model_run& run) {
  const long long h = run.wave.stamp_high;
  const long long l = run.wave.spec_index;
  if (h < 1) return ff::I(l, 8);
  if (l > 9999) return ff::I(h, 8) + ff::I(l, 5);
  // The last digit of the high part moves into the second field: 1234567 with index 89 gives
  // 123456 and 700089. An index up to 9999 cannot reach that digit, and both stamped forms fill 13
  // columns.
  return ff::I(h / 10, 7) + ff::I((h % 10) * 100000 + l, 6);
}

std::string wave_wide_label(const model_run& run) {
  return run.wave.stamp_high < 1 ? ff::X(5) + wave_record_label(run) : wave_record_label(run);
}

// Agrees with the k times 90 degrees added to directions: corner 1 takes (1, 0) to (0, 1), a
// quarter turn counterclockwise.
void turn_vector_back(int corner, float ax, float ay, float& bx, float& by) {
  switch (corner) {
    case corner_lower_right:
      bx = -ay, by = ax;
      break;
    case corner_upper_right:
      bx = -ax, by = -ay;
      break;
    case corner_upper_left:
      bx = ay, by = -ax;
      break;
    default:
      bx = ax, by = ay;
  }
}

void write_wave_output(model_run& run) {
  wave_model& w = run.wave;
  const wave_options& o = w.options;
  const int view_pass = w.pass.view_pass;
  const grid_sizes g = sizes_of(w);

  if (o.inest > 0) write_nesting_spectra(run);
  combine(run);
  if (w.pass.block_found) zero_block_cells(w);
  if (w.orientation == corner_lower_left) write_point_outputs(run);
  alongshore_copy(run);
  if (view_pass != 1) {
    // A negative inolu writes the breaking file as 0 does.
    if (o.ibk >= 2 && o.inolu <= 0) write_break_dissipation(run, g);
    if (o.kout >= 0 && o.irs > 0 && o.inolu == 0) write_radstress(run, g);
  }
  write_level_field(run);
  if (view_pass == 1) return;

  // Comes after the alongshore copy, so the copied directions are turned too; a first view has
  // already returned with its directions still in pass axes.
  turn_directions_back(run);
  if (o.inolu <= 0) {
    if (o.ibk == 1) write_break_flags(run, g);
    write_field_blocks(run, g);
  }
  if (o.kout != 0 && o.inolu != 2) write_observation_outputs(run);
}

}  // namespace xur
