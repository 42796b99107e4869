#pragma once
// The point iterations of the column system (Gauss-Seidel sweeps): the
// variables of a run of rows are swept in ascending order, each recomputed
// from its equation
//
//   coef(1,m) N(m) + sum over k = 2..5 of coef(k,m) N(link(k,m)) = rhs(m)
//
// and overwritten at once, so later variables of the sweep see the new
// value. Both start from N = rhs / coef(1) and stop when the largest
// relative change of a sweep is within the tolerance of column_stop_rule.h.
// To keep the march robust on rough systems, coefficients below 1e-4 in
// magnitude count as absent, only neighbour values above 1e-18 contribute,
// a running coupling sum above 100 in magnitude is dropped before the next
// term, and variables below a thousandth of the largest start value do not
// hold up convergence.
//
//   gsr_iterate: the whole sweep runs before a malformed row (diagonal not
//                linked to its own variable) is reported; at most `cap`
//                sweeps.
//   gsm_iterate: a malformed row stops the sweep at once; a sweep up to the
//                cap may converge, the one after it fails.
//
// On success the solution (values above 5000 cleared) goes into row_action
// of rows q..r; on failure a console line reports the column, status
// becomes 1 (malformed row) or 2 (no convergence) and row_action is left
// as it was. status is left alone on success.

namespace xur {

struct model_run;

// column: the grid column (for the message); q..r the run's rows; n its
// variables.
void gsr_iterate(model_run& run, int column, int q, int r, int n, int& status);
void gsm_iterate(model_run& run, int column, int q, int r, int n, int& status);

}  // namespace xur
