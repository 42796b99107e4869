// The parent simulation and tidal-database sub-blocks of a boundary block,
// and the defaults of a block's working values.

#include <string>
#include <vector>

#include "boundary/forcing/tdb_bnd_init.h"
#include "boundary/forcing/tidal_const_table.h"
#include "boundary/setup/bnd_block.h"
#include "boundary/setup/bnd_sub_block.h"
#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int file_name_length = 200;
constexpr int db_name_length = 10;


// Must hold the same keywords that bnd_read_tdb_block accepts, its end keywords and BOUNDARY_END.
// A keyword missing here would be tried as a name when a constituent list runs on, and stop the
// run as an unknown constituent.
bool tdb_keyword(std::string_view key) {
  return key_is(key, {"CONSTITUENTS", "TIDAL_DATABASE_NAME", "DATABASE_NAME", "NAME", "TIDAL_DATABASE_PATH",
                      "DATABASE_PATH", "PATH", "HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN",
                      "SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                      "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER", "SPACE_SMOOTH_WIDTH",
                      "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"}) ||
         key_is(key, {"TIDAL_DATABASE_END", "DATABASE_END"}) || key == "BOUNDARY_END";
}

int read_int(diag_state& d, const card_stream& card) {
  int v = 0;
  card_integer(d, card, v);
  return v;
}

std::string read_file_name(diag_state& d, const card_stream& card) {
  std::string name;
  card_word(d, card, name, file_name_length);
  return name;
}

// CONSTITUENTS: a count and that many names, which may run on over the
// lines that follow. A line that begins with a keyword of the sub-block,
// its end keyword or BOUNDARY_END is never taken for names: a list still
// short there stops the run naming the card.
void read_constituent_list(diag_state& d, card_stream& cards, bnd_block& blk) {
  // Copied because next_line moves the stream on, while a list that stays short must still be
  // reported with the text of its own CONSTITUENTS line.
  const std::string card_line = cards.line();
  free_input in(card_line);
  in.start_read();
  std::string key;
  int n = 0;
  int status = in.item(key);
  if (status == read_ok) status = in.item(n);
  // A slash can end the line before the count while the status still reads as good; it is turned
  // into an early end so that the card is refused.
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) card_value_error(d, card_line, status);
  // A negative count is taken as zero: no name is read, no further line is fetched and the stored
  // array is empty.
  if (n < 0) n = 0;
  std::vector<std::string> names;
  // Each name whole: one the constituent table does not hold stops the run
  // at its line.
  auto take_names = [&](free_input& line) {
    std::string name;
    // The count is tested before the item is read, so names beyond it are left alone. With a count
    // of 3, "M2 S2" on the card and "N2 K1" on the next line, N2 completes the list and K1 is
    // never looked up.
    while (static_cast<int>(names.size()) < n && line.item(name) == read_ok) {
      if (tidal_const_number(name) == 0) bnd_unknown_constituent(d, cards, name);
      names.push_back(name);
    }
  };
  take_names(in);
  while (static_cast<int>(names.size()) < n) {
    if (!cards.next_line()) card_value_error(d, card_line, read_end);
    // The first word is only examined here. If it is no keyword it is itself a name, so the line
    // is read again from its start below.
    const std::string next = cards.keyword();
    if (next.empty() || card_comment(next)) continue;
    if (tdb_keyword(next)) card_value_error(d, card_line, read_end);
    free_input more(cards.line());
    more.start_read();
    take_names(more);
  }
  // Count and names are stored together once the list is complete, so a second CONSTITUENTS card
  // replaces the first rather than adding to it. The array counts from 1 and the vector from 0:
  // names[0] becomes tdb_con_names(1).
  blk.tdb_ncons = n;
  blk.tdb_con_names = array1<std::string>(n);
  for (int i = 1; i <= n; ++i) blk.tdb_con_names(i) = names[static_cast<std::size_t>(i - 1)];
}

}  // namespace

// The fresh block has to be assigned first, since it would overwrite projections that were already
// initialised.
void bnd_block_default(bnd_block& blk) {
  blk = bnd_block{};
  init_projection(blk.parent.proj);
  init_projection(blk.tdb_proj);
}

// Most values go into the block, but the parameters file and the parent directory go into the
// run's boundary lists. bnd_block_default does not reset those two, so they carry over from one
// boundary block to the next until a card replaces them.
void bnd_read_parent_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  bnd_parent_values& p = blk.parent;
  bnd_lists& b = run.bnd;
  read_sub_block(d, cards, "BOUNDARY_BEGIN / PARENT_BEGIN", {"PARENT_END", "PARENT_SIMULATION_END"},
                 [&](const std::string& key) {
    if (key_is(key, {"CONTROL_FILE", "PARENT_CONTROL_FILE", "PARENT_CTL_FILE", "CTL_FILE"})) {
      p.ctl_file = read_file_name(d, cards);
      b.parent_dir = split_path(p.ctl_file).directory;
    } else if (key_is(key, {"GRID_FILE", "PARENT_GRID_FILE"})) {
      p.grid_file = read_file_name(d, cards);
    } else if (key_is(key, {"PARAMS_FILE", "PARAMETERS_FILE", "PARENT_PARAMETERS_FILE"})) {
      b.parent_params_file = read_file_name(d, cards);
    } else if (key_is(key, {"SOL_FILE", "SOLUTION_FILE"})) {
      p.wse_file = read_file_name(d, cards);
      // One solution file serves both level and velocity. A WSE_FILE or VEL_FILE card after it
      // replaces its own half, while a SOL_FILE card after those replaces both.
      p.vel_file = p.wse_file;
    } else if (key_is(key, {"WSE_FILE", "PARENT_WSE_FILE", "WSE_OUT_FILE", "WSE_SOL_FILE"})) {
      p.wse_file = read_file_name(d, cards);
    } else if (key_is(key, {"VEL_FILE", "PARENT_VEL_FILE", "VEL_OUT_FILE", "VEL_SOL_FILE"})) {
      p.vel_file = read_file_name(d, cards);
    } else if (key_is(key, {"WSE_SOLUTION", "WSE_DATASET"})) {
      // Uses the parameters file and parent directory as they stand at this line, so the
      // PARAMS_FILE and CONTROL_FILE cards that set them have to come earlier.
      card_dataset(d, cards, b.parent_params_file, b.parent_dir, p.wse_file, p.wse_path);
    } else if (key_is(key, {"VEL_SOLUTION", "VEL_DATASET"})) {
      card_dataset(d, cards, b.parent_params_file, b.parent_dir, p.vel_file, p.vel_path);
    } else if (key_is(key, {"STARTING_DATE_TIME", "START_DATE_TIME", "PARENT_STARTING_DATE_TIME"})) {
      // Only the form given is stored: the other follows from this run's
      // start once every card has been read.
      const card_date_time t = card_datetime(d, cards);
      p.start_day = calendar_to_day(t.year, t.month, t.day, t.hour, t.minute, t.second);
      p.start_when = calendar_time{t.year, t.month, t.day, t.hour, t.minute, t.second};
      // -999 marks the relative start as not given, which lets a date card override an earlier
      // relative one.
      p.start_hours = -999.0f;
    } else if (key_is(key, {"RELATIVE_START_TIME", "REFERENCE_TIME", "PARENT_STARTING_TIME"})) {
      card_scalar(d, cards, "hrs", "hrs", p.start_hours);
      // The reverse case: the date is cleared in both its forms, day number and calendar, so the
      // later card decides.
      p.start_day = -999.0f;
      p.start_when = calendar_time{};
    } else if (key_is(key, {"TEMPORAL_INTERPOLATION_ORDER", "ORDER", "ORDER_INTERP"})) {
      // Stored in the block itself and not with the parent's values; the range handed over is 1 to
      // 3.
      blk.wse_order = card_clamped(d, cards, read_int(d, cards), 1, 3);
    } else if (key_is(key, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(d, cards, p.proj);
    } else {
      return false;
    }
    return true;
  });
}

// The cards may come in any order, so the check of the list against the kind of database waits
// until the whole sub-block is read: the name may follow the list.
void bnd_read_tdb_block(model_run& run, card_stream& cards, bnd_block& blk) {
  diag_state& d = run.diag;
  std::string list_place;  // where the last CONSTITUENTS list stands
  read_sub_block(d, cards, "BOUNDARY_BEGIN / TIDAL_DATABASE_BEGIN", {"TIDAL_DATABASE_END", "DATABASE_END"},
                 [&](const std::string& key) {
    if (key == "CONSTITUENTS") {
      // Noted before the list is read, because a list that runs on leaves the stream at a later
      // line and the error below would point there.
      list_place = card_line_place(cards);
      read_constituent_list(d, cards, blk);
    } else if (key_is(key, {"TIDAL_DATABASE_NAME", "DATABASE_NAME", "NAME"})) {
      card_word(d, cards, blk.tdb_name, db_name_length);
    } else if (key_is(key, {"TIDAL_DATABASE_PATH", "DATABASE_PATH", "PATH"})) {
      std::string path = trimmed(read_file_name(d, cards));
      // A path that is given ends in a separator: "tides" becomes "tides/", and one ending in
      // either slash is kept. An empty path stays empty, as adding a slash would turn it into the
      // root directory.
      if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
      blk.tdb_path = path;
    } else if (key_is(key, {"HORIZONTAL_PROJECTION_BEGIN", "HORIZ_PROJ_BEGIN"})) {
      proj_horiz_block(d, cards, blk.tdb_proj);
    } else if (key_is(key, {"SPACE_SMOOTH_ITER", "SPACE_SMOOTH_ITERATIONS", "SPACIAL_SMOOTHING_ITERATIONS",
                            "SMOOTHING_ITERATIONS", "SMOOTH_ITERATIONS", "SMOOTHING_ITER"})) {
      blk.tdb_space_smooth_iter = read_int(d, cards);
    } else if (key_is(key, {"SPACE_SMOOTH_WIDTH", "SPACAIAL_SMOOTHING_WIDTH", "SMOOTHING_WIDTH", "SMOOTH_WIDTH"})) {
      blk.tdb_space_smooth_width = even_width(read_int(d, cards));
    } else {
      return false;
    }
    return true;
  });
  // An ADCIRC database gives every constituent it holds: a list would be
  // passed over, and the run would force constituents it did not ask for.
  if (blk.tdb_ncons > 0 && adcirc_database(trimmed(blk.tdb_name))) {
    diag_error(d, "The tidal database " + trimmed(blk.tdb_name) + " takes every constituent it holds: " +
                      "a CONSTITUENTS list is not read",
               list_place, "  A CONSTITUENTS list chooses the constituents of an atlas (LEPROVOST, FES95, FES2004)");
  }
}

}  // namespace xur
