// The discharges of the structures checked where they enter the run: every
// step's, once the outer iterations have formed them, for a value that is
// no number; and those a hot start carries, which the first iteration of a
// continued run uses before it forms its own, for a value that no structure
// of the run could pass.
//
// The bound on a carried discharge comes from the structure's own laws (see
// structure_discharge.cpp) at the greatest head the grid can give it: the
// highest water level of any cell over the lowest bed (or culvert invert),
// H. With no factor of a law above 1 (the submergence and upstream-depth
// factors), a discharge is at most
//   tide gate cell:  C sqrt(2g) a w sqrt(H)        (per unit face length)
//   weir cell:       C sqrt(g) w H^1.5             (per unit face length)
//   culvert:         A sqrt(2g H / K), K the least loss sum of its full
//                    barrel, or its critical flow A sqrt(g D) with D the
//                    barrel's height, whichever is larger
// with C the larger flow coefficient (in size) of its two directions, a
// the opening, w the cell's share and A the barrel's area. A carried
// discharge beyond ten times that is no state the run could have been in.
// (A circular barrel all but full has a critical flow above A sqrt(g D);
// the margin covers it to within 2e-5 of the full depth.)

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/text.h"
#include "input/carried_names.h"
#include "input/hotstart.h"
#include "run/finite_guard.h"
#include "run/model_run.h"
#include "structures/structures.h"

namespace xur {

namespace {

// How far a carried discharge may stand beyond the bound of its laws.
constexpr double margin = 10.0;

std::string card_place(const structure_cards& c) { return c.defined_by + " on " + c.place; }

// The highest level over the cells and their lowest bed.
struct grid_extremes {
  double top = 0.0, bottom = 0.0;
};
grid_extremes extremes(const model_run& run) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  grid_extremes e;
  for (int i = 1; i <= g.ncells; ++i) {
    const double level = f.p(i) / grav, bed = g.zb(i);
    e.top = i == 1 ? level : std::max(e.top, level);
    e.bottom = i == 1 ? bed : std::min(e.bottom, bed);
  }
  return e;
}

[[noreturn]] void impossible(model_run& run, carried_name name, const std::string& structure, double value,
                             const char* units, double bound, double head) {
  // The group the property stands on, as the other carried numbers' stops
  // name it.
  std::string group = hotstart_cells_path(trimmed(run.hotstart.ic_path));
  if (!group.empty() && group.back() == '/') group.pop_back();
  diag_error(run.diag, "Impossible discharge in hot start file: " + trimmed(run.hotstart.ic_file),
             "   Property: " + group + " " + name,
             "   " + structure + ": " + number_text(value) + " " + units,
             "   Its own laws give at most " + number_text(bound) + " " + units + " at the grid's greatest head of " +
                 number_text(head) + " m; a carried discharge may be ten times that");
}

void check_gates(model_run& run, const grid_extremes& e) {
  const tide_gate_data& t = run.structures.gates;
  const double head = std::max(0.0, e.top - e.bottom);
  for (int k = 1; k <= run.structures.ntidegate; ++k) {
    const double coef = std::max(std::fabs(t.gate_flow_coef(k, 1)), std::fabs(t.gate_flow_coef(k, 2)));
    for (int i = t.gate_cell_off.first(k); i <= t.gate_cell_off.last(k); ++i) {
      const double bound =
          coef * std::sqrt(2.0 * grav) * t.gate_open_height(k) * t.gate_dist_coef(i) * std::sqrt(head);
      if (std::fabs(t.gate_q(i)) <= margin * std::fabs(bound)) continue;
      impossible(run, piece::tide_gate_discharge,
                 "Tide gate " + std::to_string(k) + " (" + card_place(t.cards) + "), cell " +
                     std::to_string(run.geometry.file_number(t.gate_cells(i))),
                 t.gate_q(i), "m^2/s", std::fabs(bound), head);
    }
  }
}

void check_weirs(model_run& run, const grid_extremes& e) {
  const weir_data& w = run.structures.weirs;
  const double head = std::max(0.0, e.top - e.bottom);
  for (int k = 1; k <= run.structures.nweir; ++k) {
    const double coef = std::max(std::fabs(w.weir_flow_coef(k, 1)), std::fabs(w.weir_flow_coef(k, 2)));
    for (int i = w.weir_cell_off.first(k); i <= w.weir_cell_off.last(k); ++i) {
      const double bound = coef * std::sqrt(static_cast<double>(grav)) * w.weir_dist_coef(i) * std::pow(head, 1.5);
      if (std::fabs(w.weir_q(i)) <= margin * std::fabs(bound)) continue;
      impossible(run, piece::weir_discharge,
                 "Weir " + std::to_string(k) + " (" + card_place(w.cards) + "), cell " +
                     std::to_string(run.geometry.file_number(w.weir_cells(i))),
                 w.weir_q(i), "m^2/s", std::fabs(bound), head);
    }
  }
}

void check_culverts(model_run& run, const grid_extremes& e) {
  const culvert_data& c = run.structures.culverts;
  for (int i = 1; i <= run.structures.nculvert; ++i) {
    const bool circular = c.culvert_type(i) == culvert_circular;
    const double r = c.culvert_radius(i), w = c.culvert_width(i), hb = c.culvert_height(i);
    const double area = circular ? pi * r * r : hb * w;
    const double r_full = circular ? 0.5 * r : 0.5 * area / (w + hb);
    const double depth = circular ? 2.0 * r : hb;
    const double head =
        std::max(0.0, e.top - std::min({e.bottom, static_cast<double>(c.culvert_invert1(i)),
                                        static_cast<double>(c.culvert_invert2(i))}));
    const double losses = std::min(c.culvert_entry_loss1(i), c.culvert_entry_loss2(i)) +
                          std::min({c.culvert_exit_loss1(i), c.culvert_exit_loss2(i), 1.0f}) +
                          c.culvert_darcy(i) * 0.25 * c.culvert_length(i) / r_full;
    const double full = losses > 0.0 ? area * std::sqrt(2.0 * grav * head / losses) : 0.0;
    const double critical = area * std::sqrt(grav * std::max(0.0, depth));
    const double bound = std::max(full, critical);
    // Sizes that make no barrel leave no bound to judge by.
    if (!std::isfinite(bound) || !(bound > 0.0)) continue;
    if (std::fabs(c.culvert_q(i)) <= margin * bound) continue;
    impossible(run, piece::culvert_discharge, "Culvert " + std::to_string(i) + " (" + card_place(c.cards) + ")",
               c.culvert_q(i), "m^3/s", bound, head);
  }
}

}  // namespace

void struct_check_carried(model_run& run) {
  const structure_records& s = run.structures;
  if (run.hotstart.cold_start || s.ntidegate + s.nweir + s.nculvert == 0) return;
  const grid_extremes e = extremes(run);
  check_gates(run, e);
  check_weirs(run, e);
  check_culverts(run, e);
}

void struct_check_discharges(model_run& run) {
  const structure_records& s = run.structures;
  const tide_gate_data& t = s.gates;
  for (int k = 1; k <= s.ntidegate; ++k) {
    const int first = t.gate_cell_off.first(k), n = t.gate_cell_off.last(k) - first + 1;
    if (const int at = first_non_finite(t.gate_q.data() + (first - 1), n)) {
      const int i = first + at - 1;
      stop_non_finite(run, "Tide gate " + std::to_string(k) + " discharge", t.gate_cells(i), t.gate_q(i),
                      "the levels beside it and its opening and flow coefficients (" + card_place(t.cards) + ")");
    }
  }
  const weir_data& w = s.weirs;
  for (int k = 1; k <= s.nweir; ++k) {
    const int first = w.weir_cell_off.first(k), n = w.weir_cell_off.last(k) - first + 1;
    if (const int at = first_non_finite(w.weir_q.data() + (first - 1), n)) {
      const int i = first + at - 1;
      stop_non_finite(run, "Weir " + std::to_string(k) + " discharge", w.weir_cells(i), w.weir_q(i),
                      "the levels beside it and its flow coefficients (" + card_place(w.cards) + ")");
    }
  }
  const culvert_data& c = s.culverts;
  if (const int i = first_non_finite(c.culvert_q, s.nculvert)) {
    stop_non_finite(run, "Culvert " + std::to_string(i) + " discharge", c.culvert_cells(i, 1), c.culvert_q(i),
                    "the levels at its ends and its sizes and losses (" + card_place(c.cards) + ")");
  }
}

}  // namespace xur
