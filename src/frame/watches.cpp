/*
 * Adds up wall-clock and processor time over repeated intervals in a table of named watches.
 * watch_index finds a name or registers it, watch_start notes both clocks, and watch_stop adds the
 * differences to the totals that watch_print lists. The caller owns the table and passes it to
 * each call; a table not yet created is filled on first use.
 */
#include "frame/watches.h"

#include "frame/dates.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"

namespace xur {

namespace {

constexpr std::size_t name_length = 30;

// Watch names are compared over exactly 30 characters.
std::string watch_name(std::string_view name) {
  // Names that agree in their first 30 characters therefore share one watch, and trailing blanks
  // make no difference.
  std::string s(name.substr(0, name_length));
  s.resize(name_length, ' ');
  return s;
}

watch_record& record(watch_table& t, int index) { return t.watches[static_cast<std::size_t>(index - 1)]; }

}  // namespace

void watch_defaults(watch_table& t) {
  t.count = 0;
  t.templ = watch_record{};
  t.templ.name = std::string(name_length, ' ');
}

void watch_init(watch_table& t) {
  // The template's name is empty unless watch_defaults has run; padding it keeps each record's
  // name at the compared length.
  if (t.templ.name.size() != name_length) t.templ.name = std::string(name_length, ' ');
  t.watches.assign(watch_table::max_watches, t.templ);
  t.created = true;
}

int watch_index(watch_table& t, diag_state& d, std::string_view name) {
  // A table used before it was created starts empty rather than failing.
  if (!t.created) watch_init(t);
  const std::string key = watch_name(name);
  for (int i = 1; i <= t.count; ++i) {
    if (record(t, i).name == key) return i;
  }
  // With 49 watches the next one takes index 50; a further new name stops the run.
  if (t.count + 1 > watch_table::max_watches) {
    diag_error(d, (ff::list() << "Maximum size of watches" << watch_table::max_watches << "exceeded").str());
  }
  ++t.count;
  record(t, t.count).name = key;
  return t.count;
}

void watch_start(watch_table& t, diag_state& d, clock_state& c, std::string_view name, int* index) {
  const int i = watch_index(t, d, name);
  // Set before the running check, so the caller gets its index even when the start is refused.
  if (index) *index = i;
  watch_record& w = record(t, i);
  if (w.running) {
    diag_warning(d, "Trying to starts running watch: ", std::string(name));
    return;
  }
  // Totals are not cleared, so intervals of 2 s and 3 s add up to 5 s.
  w.cpu_start = cpu_seconds();
  w.clock_start = clock_seconds(c);
  w.active = true;
  w.running = true;
}

void watch_stop(watch_table& t, diag_state& d, clock_state& c, const std::string* name, const int* index) {
  int i = 0;
  if (index) {
    // The index wins when both are given.
    i = *index;
  } else if (name) {
    i = watch_index(t, d, *name);
  } else {
    diag_error(d, (ff::list() << "Call to watch_stop requires a watch name or index").str());
  }
  if (i > watch_table::max_watches) {
    diag_error(d, (ff::list() << "Invalid watch index: " << i << " >" << watch_table::max_watches).str());
  }
  // An index below 1 names no record; refuse it rather than read outside
  // the table.
  if (i < 1) diag_error(d, (ff::list() << "Invalid watch index: " << i).str());
  // A caller with an index may arrive before the table is filled, and record() would then reach
  // into an empty vector.
  if (!t.created) watch_init(t);
  watch_record& w = record(t, i);
  // active stays set after a stop, so this catches only a watch that was never started, including
  // a name that watch_index has just registered.
  if (!w.active) diag_error(d, (ff::list() << "Trying to stop inactive watch: " << i).str());
  // A watch that is not running has nothing to add: a second stop would
  // count the same interval twice.
  if (!w.running) return;
  w.cpu_total += cpu_seconds() - w.cpu_start;
  w.running = false;
  w.clock_total += clock_seconds(c) - w.clock_start;
}

void watch_print(const watch_table& t, diag_state& d) {
  diag_message(d, "");
  diag_message(d, " Watch Name                    Clock Time (sec)   CPU Time (sec)");
  // A watch still running shows only its finished intervals.
  for (int i = 1; i <= t.count; ++i) {
    const watch_record& w = t.watches[static_cast<std::size_t>(i - 1)];
    diag_message(d, " " + watch_name(w.name) + ff::F(w.clock_total, 10, 4) + ff::X(6) +
                        ff::F(w.cpu_total, 10, 4));
  }
}

void watch_print_flag(diag_state& d) { diag_message(d, "Watches                         ON"); }

void watch_free(watch_table& t) {
  t.watches.clear();
  t.watches.shrink_to_fit();
  // The template is kept, so the next use fills the table from it again; indices handed out
  // earlier no longer hold.
  t.created = false;
  t.count = 0;
}

}  // namespace xur
