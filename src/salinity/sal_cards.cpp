// The salinity cards, their defaults and the settings summary.

#include <string>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "output/out_groups.h"
#include "run/model_run.h"
#include "salinity/sal_card_table.h"
#include "salinity/sal_module.h"

namespace xur {

namespace {

constexpr const char* block_begin = "SALINITY_BOUNDARY_BEGIN";

// A salinity value with an optional unit word, in ppt.
real salinity_value(diag_state& d, const card_stream& cards) {
  real v = 0.0f;
  card_scalar(d, cards, "ppt", "ppt", v);
  return v;
}

sal_bnd_record& add_record(sal_params& s) {
  s.sal_bnd_table.vec().emplace_back();
  s.nsalbnd = s.sal_bnd_table.size();
  return s.sal_bnd_table(s.nsalbnd);
}

// A salinity boundary block, read to its end line: a constant or a curve
// for one new record. A card file that ends inside the block stops the run
// naming the block rather than handing the rest of the file to the block;
// a line of any other keyword stops it too, since passing over it would drop
// the value the user meant (or, for a misspelt end line, the cards after it).
void boundary_block(model_run& run, card_stream& cards) {
  diag_state& d = run.diag;
  sal_bnd_record& r = add_record(run.sal_params);
  card_block block;
  block.begin = block_begin;
  block.ends = {"SALINITY_BOUNDARY_END", "SALT_BOUNDARY_END"};
  block.keywords = table_of(sal_card_table);
  block.within = block_begin;
  walk_card_block(d, cards, block, [&](const std::string& word) {
    if (word == "SALINITY_CURVE") {
      card_dataset(d, cards, run.files.params_file, run.files.flow_path, r.curve_file, r.curve_path);
    } else if (word == "SALINITY_CONSTANT") {
      card_real(d, cards, r.sal_value);
    } else {
      return block_line::unknown;
    }
    return block_line::taken;
  });
}

// SALINITY_CELLSTRING: a word and a name that the run does not use; the
// card still makes a record so that the count and the records agree.
void cellstring_card(model_run& run, const card_stream& cards) {
  free_input in(cards.line());
  std::string keyword, word, name;
  const int status = in.read(keyword, word, name);
  if (status != read_ok) card_value_error(run.diag, cards.line(), status);
  add_record(run.sal_params);
}

}  // namespace

void sal_default(model_run& run) { run.sal_params = sal_params{}; }

bool sal_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  const std::string k = keyword.substr(0, 32);
  diag_state& d = run.diag;
  sal_params& s = run.sal_params;
  if (k == "WATER_SALINITY") {
    s.sal_initial = salinity_value(d, cards);
    run.hydro.settings.water_salinity = s.sal_initial;
  } else if (k == "SALINITY_SCHMIDT_NUMBER") {
    card_real(d, cards, s.schmidt_number);
  } else if (k == "SALT_OUT_TIMES_LIST") {
    card_integer(d, cards, run.output.groups(group_salt).list_number);
  } else if (k == "CALC_SALINITY") {
    card_boolean(d, cards, s.calc_sal);
  } else if (k == "SALINITY_MAX_ITERATIONS" || k == "SALINITY_MAX_ITER") {
    card_integer(d, cards, s.max_iterations);
  } else if (k == "SALINITY_IC_CONSTANT" || k == "SALINITY_IC") {
    s.sal_initial = salinity_value(d, cards);
    s.sal_ic_kind = sal_ic_constant;
  } else if (k == "SALINITY_IC_DATASET") {
    card_dataset(d, cards, run.files.grid_file, run.files.flow_path, s.ic_file, s.ic_path);
    s.sal_ic_kind = sal_ic_dataset;
  } else if (k == "SALINITY_IC_ASCII" || k == "SALINITY_IC_SCATTERSET") {
    card_word(d, cards, s.scatter_file, 200);
    s.scatter_card = trimmed(cards.line());
    s.scatter_place = card_line_place(cards);
    s.sal_ic_kind = sal_ic_scatter;
  } else if (k == "SALINITY_CELLSTRING") {
    cellstring_card(run, cards);
  } else if (k == block_begin) {
    boundary_block(run, cards);
  } else {
    return false;
  }
  return true;
}

void sal_print(model_run& run) {
  const sal_params& s = run.sal_params;
  message_lines out{""};
  if (!s.calc_sal) {
    out.push_back("Salinity Transport:             OFF");
  } else {
    out.push_back("Salinity Transport:             ON");
    if (s.sal_ic_kind == sal_ic_constant) {
      out.push_back("  Initial Salinity:      " + ff::F(s.sal_initial, 13, 3));
    } else if (s.sal_ic_kind == sal_ic_dataset) {
      out.push_back("  Initial Condition File:       " + std::string(rtrim(s.ic_file)));
      out.push_back("  Initial Condition Dataset:    " + std::string(rtrim(s.ic_path)));
    } else {
      out.push_back("  Initial Condition Scatter:    " + std::string(rtrim(s.scatter_file)));
    }
    out.push_back("  Salinity Max Iterations:      " + ff::I(s.max_iterations, 3));
  }
  diag_write_block(run.diag, out);
}

}  // namespace xur
