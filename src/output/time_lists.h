#pragma once
// The four lists of output times and their cards. A list is given time by
// time (TIME_SERIES_n count t1 ... tcount, hours) or as regular segments
// that are expanded and merged into one ascending list
// (TIME_LIST_n nseg start end inc ... [unit]). A later card for the same
// list replaces it; the output groups copy their list at the file set-up.
//
// Merging the segments: segment s gives the times
//     t(s, i) = start(s) + inc(s) * (i - 1),   i = 1 .. n(s),
//     n(s) = int((end(s) - start(s)) / inc(s)) + 1  when inc(s) > 0, else 1,
// in single precision (a segment whose count comes out below 1 gives no
// time). The picks take, one by one, the smallest next time of the
// segments (the later segment on ties); a pick is kept when it lies more
// than 0.01 * inc of its own segment from the last kept time (the first
// pick always), so a time that two segments share enters once.

#include <cstdint>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
class card_stream;

constexpr int time_list_count = 4;

// One list of output times.
struct time_list {
  array1<double> times;  // hours of model time, in the order of the card
  int count() const { return times.size(); }
};

// One regular segment of a TIME_LIST card, in the card's unit.
struct time_segment {
  real start = 0.0f;
  real end = 0.0f;
  real increment = 0.0f;
};

// Number of times of a segment; 0 when the end lies one increment or more
// before the start.
std::int64_t segment_time_count(const time_segment& s);

// The merged times of the segments, in the card's unit. Every count must
// fit an int (time_list_card checks this before it merges).
std::vector<real> merge_time_segments(const std::vector<time_segment>& segments);

// The cards of list n (1 to 4); the card is the current line of `cards`.
// TIME_SERIES_n may continue its times on the next lines (numbers only).
void time_series_card(model_run& run, card_stream& cards, int n);
void time_list_card(model_run& run, card_stream& cards, int n);

}  // namespace xur
