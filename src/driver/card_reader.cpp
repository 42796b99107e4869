// The flow model's start-up: version pre-scan, module defaults, the card
// loop with its chain of card routines, then the grid, the module set-up,
// the summaries, a start from a file, and the start state of the flow.

#include "driver/card_reader.h"

#include <algorithm>
#include <array>

#include "boundary/forcing/bnd_forcing.h"
#include "boundary/setup/bnd_cards.h"
#include "boundary/setup/bnd_init.h"
#include "boundary/setup/bnd_lists.h"
#include "boundary/setup/bnd_print.h"
#include "coupling/steering/steer.h"
#include "coupling/roller_settings.h"
#include "coupling/steering.h"
#include "driver/card_chain.h"
#include "driver/model_main.h"
#include "driver/run_inputs.h"
#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/diag_cards.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "grid/geometry_cartesian.h"
#include "grid/geometry_unstructured.h"
#include "grid/grid_cards.h"
#include "grid/grid_kind_effect.h"
#include "grid/grid_limits.h"
#include "grid/grid_reader.h"
#include "grid/mesh_reader.h"
#include "grid/telescoping_reader.h"
#include "hydro/friction.h"
#include "hydro/hydro_card_table.h"
#include "hydro/hydro_cards.h"
#include "hydro/hydro_init.h"
#include "hydro/hydro_print.h"
#include "hydro/output_services.h"
#include "hydro/q3d_module.h"
#include "input/hotstart.h"
#include "met/met_cards.h"
#include "met/met_init.h"
#include "numerics/gradient_cards.h"
#include "numerics/gradient_operators.h"
#include "numerics/interpolation.h"
#include "numerics/solver_settings.h"
#include "output/out_cards.h"
#include "output/out_files.h"
#include "output/point_outputs.h"
#include "output/statistics.h"
#include "run/model_run.h"
#include "run/prev_levels.h"
#include "salinity/sal_bnd.h"
#include "salinity/sal_module.h"
#include "sediment/sed_cards.h"
#include "sediment/sed_hotstart.h"
#include "sediment/sed_init.h"
#include "sediment/sed_print.h"
#include "structures/struct_module.h"

namespace xur {

namespace {

// Opens the card file or stops the run.
void open_card_file(model_run& run, card_stream& cards) {
  const std::string& name = run.files.card_file;
  if (trimmed(name).empty()) {
    diag_error(run.diag, "No XUR-Flow Card File was given");
  }
  if (!cards.open(name)) diag_error(run.diag, "Could not find file: ", name);
  cards.use_references(&card_file_references());
}

// The card file's version, from its first XUR_VERSION card anywhere in the
// file; 0 without one.
void version_prescan(model_run& run) {
  card_stream cards;
  open_card_file(run, cards);
  while (cards.next_line()) {
    if (cards.keyword() == "XUR_VERSION") {
      card_real(run.diag, cards, run.version.input_version);
      break;
    }
  }
}


// A card that no routine claimed, by its line.
struct unknown_card {
  std::string keyword;
  int line = 0;
};

// Stops on a card of a block met outside it (`blocks` the blocks it belongs
// to): its block's header is misspelt or missing, and the block's lines
// would otherwise be dropped one by one, the block with them. Of the
// unknown cards above it (no claimed card between), the one nearest to the
// begin word of the block (or a block it stands in) is named as the header
// it may be; a line that reads as a number (a cell of an observation list)
// is no header.
[[noreturn]] void stray_block_card(model_run& run, const card_stream& cards, const std::string& keyword,
                                   const std::vector<std::string_view>& blocks,
                                   const std::vector<unknown_card>& above) {
  std::string owners;
  std::vector<std::string_view> begins;
  for (std::string_view b : blocks) {
    owners += (owners.empty() ? "" : ", ") + std::string(b);
    // The begin words of the block and of the blocks it stands in ("OUTER / INNER").
    for (std::string_view rest = b; !rest.empty();) {
      const std::size_t end = std::min(rest.find(" / "), rest.size());
      begins.push_back(rest.substr(0, end));
      rest.remove_prefix(std::min(end + 3, rest.size()));
    }
  }
  message_lines lines = {"A card of a block outside its block: " + keyword, card_line_place(cards),
                         (blocks.size() == 1 ? "  It is read only in the block " : "  It is read only in the blocks ") +
                             owners};
  const unknown_card* header = nullptr;
  std::size_t best = 0;
  for (const unknown_card& u : above) {
    double number = 0.0;
    if (parse_real(u.keyword, number)) continue;
    std::size_t d = static_cast<std::size_t>(-1);
    for (std::string_view b : begins) d = std::min(d, edit_distance(u.keyword, b));
    // On a tie the nearer line, the lower one, is taken.
    if (header == nullptr || d <= best) {
      header = &u;
      best = d;
    }
  }
  if (header != nullptr) {
    lines.push_back("  Line " + std::to_string(header->line) + ", " + header->keyword +
                    ", may be the block's header misspelt: " + nearest_names(header->keyword, begins).front());
  } else {
    lines.push_back("  The block's header above it is missing or misspelt");
  }
  diag_error_lines(run.diag, lines);
}

// Offers every card up to END_PARAMETERS (or the end of the file) to the
// card routines; a card that none claims is reported and reading goes on.
// Old card files may hold retired cards, so such a card never stops the
// run; but a misspelt card would go unseen among the header lines, so once
// the file is read one warning lists them all with the nearest known name.
// A card of a block met outside any block stops: its block's header was
// misspelt, and the whole block would be dropped.
void card_loop(model_run& run) {
  card_stream cards;
  open_card_file(run, cards);
  message_lines unclaimed;
  std::vector<unknown_card> unknowns;  // since the last claimed card
  while (cards.next_line()) {
    const std::string keyword = cards.keyword();
    if (keyword.empty()) continue;
    if (keyword == "END_PARAMETERS") break;
    if (card_comment(keyword)) continue;
    if (is_steering_card(keyword)) continue;
    bool found = false;
    for (const card_module& m : card_chain()) {
      if (m.routine(run, cards, keyword)) {
        found = true;
        unknowns.clear();
        break;
      }
    }
    if (!found) {
      const std::vector<std::string_view> blocks = blocks_of_block_card(keyword);
      if (!blocks.empty()) stray_block_card(run, cards, keyword, blocks, unknowns);
      unknowns.push_back({keyword, cards.line_number()});
      diag_message(run.diag, keyword + " not found");
      unclaimed.push_back("  Line " + std::to_string(cards.line_number()) + ": " + keyword +
                          "  (nearest known card: " + nearest_card_name(keyword) + ")");
    }
  }
  if (!unclaimed.empty()) {
    unclaimed.insert(unclaimed.begin(), "Cards that no module claims were ignored:");
    diag_warning_lines(run.diag, unclaimed);
  }
}

void read_grid(model_run& run) {
  run.diag.console.line("Reading Grid");
  // The default telescoping file is read when it is there; one that a card
  // names must be there, or another grid would be read in its place.
  if (run.grid.telescoping_named && !file_exists(run.files.telescoping_file)) {
    diag_error(run.diag, "Could not find file: ", run.files.telescoping_file, "  Card: TELESCOPING_FILE");
  }
  if (file_exists(run.files.telescoping_file)) run.grid.grid_type = grid_telescoping;
  const std::string& file = run.grid.grid_type == grid_telescoping ? run.files.telescoping_file : run.files.grid_file;
  // The geometry is as much the grid file's as what is read from it: a grid
  // too large for memory is reported by its file either way.
  read_grid_file_guarded(run.diag, file, [&] {
    switch (run.grid.grid_type) {
      case grid_cartesian: read_grid_nolu(run); break;
      case grid_telescoping: read_telescoping(run); break;
      case grid_mesh: read_2dm(run); break;
      default: diag_error(run.diag, "Unsupported Input Grid Type");
    }
    if (run.grid.grid_type < grid_mesh) {
      geometry_cartesian(run);
    } else {
      geometry_unstructured(run);
    }
  });
  warn_grid_cards_without_effect(run);
}

void initialise_modules(model_run& run) {
  run.diag.console.line("Initializing Modules");
  bnd_init(run);
  struct_init(run);
  solver_alloc(run);
  hydro_init(run);
  interp_cell2node_init(run);
  der_init(run);
  fric_init(run);
  met_init(run);
  bnd_barometric_level(run);  // the pressure curve's rise at the start
  if (run.sediment.settings.calc_sed) sed_init(run);
  if (run.sal_params.calc_sal) {
    sal_init(run);
  } else {
    sal_unused_sub_blocks(run);
  }
  hydro_output_services(run);
  out_files_init(run);
  if (run.output.settings.obs_cells_on) obs_files_init(run);
  if (run.output.settings.save_points_on) savept_init(run);
  stat_init(run);
}

void print_summaries(model_run& run) {
  print_run_summary(run);
  diag_print(run.diag, run.diagnostics);
  grid_print(run);
  hydro_print(run);
  bnd_print(run);
  struct_print(run);
  fric_print(run);
  met_print(run);
  sed_print(run);
  sal_print(run);
  out_print(run);
  stat_print(run);
  roller_print(run);
  hotstart_print(run);
}

// A start from a file: what was read, then what each module makes of it.
// The previous time levels are stored once the bed and the flow are
// complete; the boundaries and the salinity inflow ramp from the state
// read; the start time and the statistics close the hot start; equilibrium
// concentrations are formed on the flow read.
void start_from_file(model_run& run) {
  read_initial_cond(run);
  // The bed before the previous time levels are stored from it.
  sed_hotstart_bed(run);
  flow_hotstart(run);
  store_prev_levels(run);
  sal_bnd_start_values(run);
  bnd_start_values(run);
  hotstart_init(run);
  // The clock stands at the time the run starts from, and so must the ramp
  // and the meteorological forcing, which were set up at the clock's start
  // (with a wind or pressure from a file, the records of that time; the
  // pressure gradient, which on a mesh starts from the one before, is
  // carried).
  if (run.clock.ramp_steps > 1) run.clock.ramp_factor = ramp_function(run.clock.time_hours, run.clock.ramp_duration);
  met_sources_update(run);
  bnd_barometric_level(run);
  // Equilibrium concentrations where the file held none, on the flow read.
  sed_hotstart_complete(run);
}

}  // namespace

void require_duration_card(model_run& run) {
  static const card_names duration_names = [] {
    for (const card_ref& row : hydro_card_table) {
      if (row.name == "DURATION_RUN") return top_level_names(card_table{&row, 1});
    }
    return card_names{};
  }();
  card_stream cards;
  if (!cards.open(run.files.card_file)) return;
  while (cards.next_line()) {
    const std::string keyword = cards.keyword();
    if (keyword == "END_PARAMETERS") break;
    if (std::find(duration_names.begin(), duration_names.end(), keyword) != duration_names.end()) return;
  }
  diag_error(run.diag, "Missing card: DURATION_RUN",
             "  The card file gives no duration of the run (hours); DURATION_RUN 0 takes no step");
}

void module_defaults(model_run& run) {
  grid_default(run);
  hydro_default(run);
  q3d_defaults(run);
  solver_default(run);
  fric_default(run);
  bnd_default(run);
  struct_default(run);
  hotstart_default(run);
  sed_default(run);
  sal_default(run);
  met_default(run);
  roller_default(run);
  out_default(run);
  stat_default(run);
  der_default(run);
  diag_default(run.diagnostics);
}

void flow_startup(model_run& run, const driver_options& options) {
  run.card_tables.refs = &card_file_references();
  version_prescan(run);

  run.diag.console.line("Setting Module Defaults");
  module_defaults(run);

  const path_parts card = split_path(run.files.card_file);
  run.diag.console.line("Reading XUR-Flow Card File: " + card.name + "." + card.extension);
  card_loop(run);
  hotstart_cards_done(run);
  // Nothing is removed at start-up: the outputs are checked against the
  // inputs, and an earlier hot start is replaced only by a complete one.
  list_run_inputs(run);
  run.diag.inputs = run.files.inputs;

  read_grid(run);
  initialise_modules(run);
  print_summaries(run);
  if (!run.hotstart.cold_start) {
    start_from_file(run);
  } else if (options.start_level) {
    apply_start_level(run, options.start_level);
  }
  steer_init(run);
  start_state(run);
  // The inflow salinity needs the boundary cells' start salinity, which a
  // start from a file replaces and a continued run takes over with the
  // rest of the state it carries.
  if (run.sal_params.calc_sal) sal_bnd_check_inflow(run);
}

}  // namespace xur
