// The initial condition and hot start cards and their summary.

#include <utility>

#include "frame/card_values.h"
#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "input/hotstart.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A name without a directory part lies in the folder of the card file.
std::string beside_cards(const model_run& run, const std::string& name) {
  // The parts are joined with nothing between them, so flow_path must end in its separator:
  // "runs/" and "a.h5" give "runs/a.h5".
  if (split_path(name).directory.empty()) return trimmed(run.files.flow_path) + name;
  return name;
}

void initial_condition_file(model_run& run, const card_stream& cards) {
  hotstart_settings& h = run.hotstart;
  std::string value;
  card_word(run.diag, cards, value);
  const std::string upper = upper_case(value);
  // Only the start of the word counts, in either case, so "None" and "default.h5" both mean a cold
  // start.
  if (upper.rfind("DEFAULT", 0) == 0 || upper.rfind("NONE", 0) == 0) {
    h.ic_file = "NONE";
    h.cold_start = true;
    return;
  }
  h.cold_start = false;
  h.ic_file = beside_cards(run, value);
}

// A recurring interval of 0 or less would never come round.
void recurring_interval(model_run& run, const card_stream& cards) {
  hotstart_settings& h = run.hotstart;
  real interval = 0.0f;
  card_scalar(run.diag, cards, "hrs", "hrs", interval);
  // Written as a negation so that NaN, which fails every comparison, is rejected along with 0 and
  // negative values.
  if (!(interval > 0.0f)) {
    diag_warning(run.diag, "Invalid Hot Start Interval: " + trimmed((ff::list() << interval).str()),
                 "  Card: " + trimmed(cards.line()), "  No recurring hot start output");
    h.hs_recurring = false;
    // Output stays on if HOT_START_TIME already asked for a single one; a recurring interval set
    // by an earlier card is cancelled.
    h.hs_output = h.hs_single;
    return;
  }
  h.hs_interval = interval;
  h.hs_recurring = true;
  h.hs_output = true;
}

}  // namespace

// Must run before any card is read, since it wipes what they set, and after flow_path is known,
// since the default output name is built from it.
void hotstart_default(model_run& run) {
  hotstart_settings& h = run.hotstart;
  // A test's hook is set on the run before the cards are read.
  auto hook = std::move(h.write_hook);
  h = hotstart_settings{};
  h.write_hook = std::move(hook);
  h.hs_file = trimmed(run.files.flow_path) + "Hot_Start.h5";
}

// Returns false for a keyword that is not handled here, with the stream untouched, so the caller
// can offer the card elsewhere.
bool hotstart_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  hotstart_settings& h = run.hotstart;
  diag_state& d = run.diag;
  if (is_one_of(keyword, {"INITIAL_STARTUP_FILE", "INITIAL_CONDITION_FILE"})) {
    initial_condition_file(run, cards);
  } else if (is_one_of(keyword, {"INITIAL_CONDITION_TIME"})) {
    card_scalar(d, cards, "hrs", "hrs", h.ic_time);
    // Of the time card and the date card the later one wins: clearing the flag keeps
    // hotstart_cards_done from replacing this time.
    h.ic_date_given = false;
  } else if (is_one_of(keyword, {"INITIAL_CONDITION_DATE_TIME"})) {
    const card_date_time t = card_datetime(d, cards);
    // The date is only stored here, because the start date it is measured from may come on a later
    // card.
    h.ic_date_given = true;
    h.ic_year = t.year;
    h.ic_month = t.month;
    h.ic_day = t.day;
    h.ic_hour = t.hour;
    h.ic_minute = t.minute;
    h.ic_second = t.second;
  } else if (is_one_of(keyword, {"HOT_START_OUTPUT_FILE", "HOT_START_FILE"})) {
    std::string value;
    card_word(d, cards, value);
    h.hs_file = beside_cards(run, value);
  } else if (is_one_of(keyword, {"HOT_START_TIME"})) {
    card_scalar(d, cards, "hrs", "hrs", h.hs_time);
    h.hs_single = true;
    h.hs_output = true;
  } else if (is_one_of(keyword, {"AUTO_HOT_START_INTERVAL", "HOT_START_INTERVAL", "HOT_START_OUTPUT_INTERVAL"})) {
    recurring_interval(run, cards);
  } else {
    return false;
  }
  return true;
}

// Call once all cards are read. It turns a stored date into ic_time, which take_record_time
// overwrites if the hot start file yields a record time.
void hotstart_cards_done(model_run& run) {
  hotstart_settings& h = run.hotstart;
  if (!h.ic_date_given) return;
  const run_clock& c = run.clock;
  // A start year of 0 stands for no start date given.
  if (c.start_year == 0) {
    diag_error(run.diag, "Invalid Card Specification: INITIAL_CONDITION_DATE_TIME",
               "  The initial condition date needs a start date: STARTING_DATE_TIME");
  }
  const real ic_day = calendar_to_day(h.ic_year, h.ic_month, h.ic_day, h.ic_hour, h.ic_minute, h.ic_second);
  // Day numbers carry the time of day as a fraction, so a start at 10.0 and a condition at 11.5
  // give 36 hours.
  h.ic_time = (ic_day - c.start_day_number) * 24.0f;
}

void hotstart_print(model_run& run) {
  const hotstart_settings& h = run.hotstart;
  message_lines out = {"", h.cold_start ? "Cold Start" : "Hot Start"};
  // The file a continued run starts from; its time follows once it is read.
  if (!h.cold_start) out.push_back("  Hot Start File:   " + trimmed(h.ic_file));
  // The single and the recurring output are independent, so both lines appear when both cards were
  // given.
  if (h.hs_output) {
    if (h.hs_single) out.push_back("  Hot Start Output Time:    " + ff::F(h.hs_time, 8, 2) + " hrs");
    if (h.hs_recurring) out.push_back("  Hot Start Recurring Interval: " + ff::F(h.hs_interval, 6, 2) + " hrs");
  }
  diag_write_block(run.diag, out);
}

}  // namespace xur
