#include "output/time_lists.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/free_format.h"
#include "frame/units.h"
#include "output/card_items.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The largest number of times one list may hold: the counts are ints.
constexpr std::int64_t max_list_times = std::numeric_limits<int>::max() - 1;

}  // namespace

std::int64_t segment_time_count(const time_segment& s) {
  if (!(s.increment > 0.0f)) return 1;
  const real q = (s.end - s.start) / s.increment;
  if (q <= -1.0f) return 0;
  if (!std::isfinite(q) || q >= static_cast<real>(max_list_times)) {
    return std::numeric_limits<std::int64_t>::max();
  }
  return static_cast<std::int64_t>(q) + 1;  // the quotient truncated towards zero
}

std::vector<real> merge_time_segments(const std::vector<time_segment>& segments) {
  const std::size_t nseg = segments.size();
  std::vector<std::vector<real>> expanded(nseg);
  std::size_t picks = 0;
  for (std::size_t s = 0; s < nseg; ++s) {
    const time_segment& g = segments[s];
    const auto n = static_cast<int>(segment_time_count(g));
    expanded[s].resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
      expanded[s][static_cast<std::size_t>(i - 1)] = g.start + g.increment * static_cast<real>(i - 1);
    }
    picks += static_cast<std::size_t>(n);
  }

  // The first pick is always kept: there is no earlier time to be close
  // to (a start value of -1 would drop a first time of 0 whenever the
  // increment reaches 100, as with lists in seconds).
  std::vector<real> kept;
  std::vector<std::size_t> next(nseg, 0);
  for (std::size_t pick = 0; pick < picks; ++pick) {
    // The smallest next time; "<=" lets the later segment win a tie.
    std::size_t chosen = nseg;
    real best = std::numeric_limits<real>::infinity();
    for (std::size_t s = 0; s < nseg; ++s) {
      if (next[s] < expanded[s].size() && expanded[s][next[s]] <= best) {
        best = expanded[s][next[s]];
        chosen = s;
      }
    }
    if (kept.empty() || std::fabs(best - kept.back()) > 0.01f * segments[chosen].increment) kept.push_back(best);
    ++next[chosen];
  }
  return kept;
}

void time_series_card(model_run& run, card_stream& cards, int n) {
  diag_state& d = run.diag;
  const std::string card_line = cards.line();
  free_input in(card_line);
  in.start_read();
  std::string keyword;
  int count = 0;
  required_item(d, in, card_line, keyword);
  required_item(d, in, card_line, count);
  if (count < 0) card_value_error(d, card_line, read_bad);

  // The times run on over the next lines when the card line holds too few;
  // such a line holds numbers only, so a card is never taken for times.
  std::vector<double> times;
  times.reserve(static_cast<std::size_t>(std::min(count, 1000)));
  bool line_start = false;  // the next item is the first of a continuation line
  free_input more(std::string_view{});
  free_input* src = &in;
  while (static_cast<int>(times.size()) < count) {
    real t = 0.0f;
    int status = src->item(t);
    if (status == read_ok && src->slash_ended()) status = read_end;
    if (status == read_end) {
      do {
        if (!cards.next_line()) card_value_error(d, card_line, read_end);
      } while (cards.line().find_first_not_of(" \t") == std::string::npos);
      more = free_input(cards.line());
      more.start_read();
      src = &more;
      line_start = true;
      continue;
    }
    if (status != read_ok) card_value_error(d, card_line, line_start ? read_end : read_bad);
    line_start = false;
    times.push_back(static_cast<double>(t));
  }

  // Hours; a time word after the times is converted to them.
  const unit_conversion c = card_unit_word(d, cards, *src, "hrs");
  time_list& list = run.output.time_lists(n);
  list.times.resize(count);
  for (int i = 1; i <= count; ++i) {
    const double hours = c.offset + c.factor * times[static_cast<std::size_t>(i - 1)];
    if (!std::isfinite(static_cast<real>(hours))) card_value_error(d, card_line, read_bad);
    list.times(i) = hours;
  }
}

void time_list_card(model_run& run, card_stream& cards, int n) {
  diag_state& d = run.diag;
  const std::string& card_line = cards.line();
  free_input in(card_line);
  in.start_read();
  std::string keyword;
  int nseg = 0;
  required_item(d, in, card_line, keyword);
  required_item(d, in, card_line, nseg);
  if (nseg < 0) card_value_error(d, card_line, read_bad);

  // The segments are stored as they are read: a count that the line does
  // not back with numbers costs nothing before the line ends.
  std::vector<time_segment> segments;
  segments.reserve(static_cast<std::size_t>(std::min(nseg, 1000)));
  std::int64_t total = 0;
  for (int k = 1; k <= nseg; ++k) {
    time_segment& s = segments.emplace_back();
    required_item(d, in, card_line, s.start);
    required_item(d, in, card_line, s.end);
    required_item(d, in, card_line, s.increment);
  }
  for (const time_segment& s : segments) {
    const std::int64_t count = segment_time_count(s);
    if (count > max_list_times) card_value_error(d, card_line, read_bad);
    total += count;
    if (total > max_list_times) card_value_error(d, card_line, read_bad);
  }

  // An optional unit word for every number of the card; a word that opens
  // a comment is none.
  std::string unit = "hrs";
  std::string word;
  if (in.item(word) == read_ok && !word.empty() && word[0] != '!' && word[0] != '#') {
    unit = word;
  }
  const unit_conversion c = unit_factor(d, unit, "hrs", "  Card: " + card_line);

  const std::vector<real> merged = merge_time_segments(segments);
  time_list& list = run.output.time_lists(n);
  list.times.resize(static_cast<int>(merged.size()));
  for (int i = 1; i <= list.times.size(); ++i) {
    const real hours = c.offset + c.factor * merged[static_cast<std::size_t>(i - 1)];
    // A time that is a float in its own unit can leave the float range in
    // hours: no infinite time is ever stored.
    if (!std::isfinite(hours)) card_value_error(d, card_line, read_bad);
    list.times(i) = static_cast<double>(hours);
  }
}

}  // namespace xur
