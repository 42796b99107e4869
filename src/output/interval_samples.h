#pragma once
// When an output taken at an interval samples: the statistics, the save
// points and the observation cells sample at the first time step at or
// past each multiple k x interval (k = 0, 1, ...) of model time, counted
// from model time 0. The step that ends at t after a step dt reaches the
// multiple m when
//   t - dt < m <= t   (within a rounding allowance of dt / 1000),
// so an interval that is a multiple of the step samples on exactly its
// multiples, and any other interval still samples once per interval (on
// the step just past each multiple) instead of only where a step happens to
// fall on one. A window's start and end take the same rule: the samples are
// the multiples not before the start, and the window closes at the first
// step at or past its end.
//
// The test reads the model time in double precision, which the output
// step's snapping of the clock to a list time leaves alone: the samples do
// not depend on the output lists. A continued run starts at the time and
// step of the hot start, so it samples as the uninterrupted run does.

#include <string>

#include "frame/diag.h"

namespace xur {

struct run_clock;

// Whether the step that brought the clock to its time reaches a multiple of
// `interval` (s) that is not before `from` (s). Never for an interval of 0
// or less.
bool interval_sample_due(const run_clock& c, double interval, double from = 0.0);

// Whether the clock's time is at or past `end` (s): the first step at or
// past a window's end closes it.
bool interval_end_reached(const run_clock& c, double end);

// The lines that tell, once at set-up, at which step times an output
// samples when its interval is not a multiple of the base step (or its
// window ends between two steps): `what` names the output and its card,
// the first sampling times are listed. None when every sample falls on a
// multiple of the interval. `end` below 0: the output has no end.
message_lines interval_sampling_note(const run_clock& c, const std::string& what, double interval, double from,
                                     double end);

}  // namespace xur
