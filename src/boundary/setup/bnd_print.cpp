// The boundary block of the settings summary: the heading, the velocity
// damping and a section per boundary, kind by kind in the order of the
// table of kinds. The sections of the flux, tidal and harmonic, single and
// multiple water-level and cross-shore boundaries are here; those of the
// nested and tidal-database boundaries are in bnd_print_nested_tdb.cpp.
//
// Every printed conversion is made in single precision on a copy; a value
// too wide for its field prints as asterisks and the block goes on.

#include "boundary/setup/bnd_print.h"

#include <cmath>
#include <string>

#include "boundary/setup/bnd_print_sections.h"
#include "boundary/setup/bnd_sub_block.h"
#include "boundary/setup/flux_units.h"
#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace bnd_summary {

void common_lines(message_lines& out, const std::string& heading, int position, const std::string& bid_file,
                  const std::string& bid_path, int ncells, bool short_count_label) {
  out.push_back(heading + ff::I(position, 2));
  out.push_back("      Cellstring File:          " + trimmed(bid_file));
  out.push_back("      Cellstring Path:          " + trimmed(bid_path));
  out.push_back((short_count_label ? "      Boundary Cells:         " : "      Boundary Cells:           ") +
                ff::I(ncells, 6));
}

bool blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A direction in the convention of the cards. GRID_ANGLE 0 is stored as 360
// and a grid without the card keeps 0: taken as stored, the one wrap by 360
// would print the same direction as -90 on the one and 270 on the other.
namespace {
double card_direction(double grid_angle, double d) { return grid_direction(std::fmod(grid_angle, 360.0), d); }
}  // namespace

std::string name6(const std::string& name) { return (name + "      ").substr(0, 6); }

std::string correction_line(bool on) {
  return on ? "      WSE Forcing Correction:   ON" : "      WSE Forcing Correction:   OFF";
}

}  // namespace bnd_summary

namespace {

using bnd_summary::blank;
using bnd_summary::common_lines;
using bnd_summary::correction_line;
using bnd_summary::name6;

constexpr real damping_threshold = 0.000001f;
constexpr real gradient_threshold = 0.000000001f;
constexpr real zero_threshold = 0.0000000001f;

bool has_gradients(real gx, real gy) {
  return std::fabs(gx) > gradient_threshold || std::fabs(gy) > gradient_threshold;
}

// The gradients turned from the grid's frame into the cards' axes; the
// rounding left by an angle of a quarter turn prints as 0.
std::string rotated_gradients(real grid_angle, real gx, real gy) {
  const real minus_alpha = grid_angle * -deg_to_rad;
  const real c = std::cos(minus_alpha), s = -std::sin(minus_alpha);
  real rx = gx * c - gy * s;
  real ry = gy * c + gx * s;
  if (std::fabs(rx) < zero_threshold) rx = 0.0f;
  if (std::fabs(ry) < zero_threshold) ry = 0.0f;
  return "      Water Level Gradients:   " + ff::X(1) + ff::E(rx, 9, 2) + ff::X(1) + ff::E(ry, 9, 2);
}

// Entry i of a constituent array; a record whose array is shorter than its
// count shows the type's zero rather than reading past the array.
template <class T>
T entry(const array1<T>& a, int i) {
  return i >= 1 && i <= a.size() ? a(i) : T{};
}

// One series block of a multiple water-level section: its file, path, count
// and the temporal and spatial smoothing. The velocity-and-level section's
// labels are shorter and count "Time Steps".
struct series_block {
  const std::string& file;
  const std::string& path;
  int count, t_iter, t_width, s_iter, s_width;
};

void series_lines(message_lines& out, const series_block& s, bool with_velocity) {
  out.push_back("        File:                   " + trimmed(s.file));
  if (!blank(s.path)) out.push_back("        Path:                   " + trimmed(s.path));
  const std::string iterations = with_velocity ? "          Iterations:       " : "          Iterations:          ";
  const std::string width = with_velocity ? "          Width:            " : "          Width:               ";
  out.push_back((with_velocity ? "        Time Steps:           " : "        Data Points:            ") +
                ff::I(s.count, 6));
  out.push_back("        Temporal Smothing:");
  out.push_back(iterations + ff::I(s.t_iter, 6));
  out.push_back(width + ff::I(s.t_width, 6));
  out.push_back("        Spatial Smothing:");
  out.push_back(iterations + ff::I(s.s_iter, 6));
  out.push_back(width + ff::I(s.s_width, 6));
}

}  // namespace

namespace bnd_summary {

void section(message_lines& out, const section_context& c, const flux_bnd_record& r, int position) {
  common_lines(out, "    Flux Boundary:              ", position, r.bid_file, r.bid_path, r.ncells);
  const flux_unit_form units = flux_unit_of(r.flux_units);
  const real factor = flux_to_boundary_m3s(r.flux_units, r.ncells);
  if (r.data_kind == flux_data_curve) {
    out.push_back("      Flux Data File:           " + trimmed(r.data_file));
    out.push_back("      Flux Data Path:           " + trimmed(r.data_path));
    out.push_back("      Flux Data Points:         " + ff::I(r.npts, 6));
  } else {
    out.push_back("      Flux Value:               " + ff::E(r.flux_const / factor, 10, 3));
    // A flux per cell (the default without a unit word) is easily taken
    // for the boundary's: its total over the string stands beside it.
    if (units.per_cell) {
      out.push_back("      Flux Over the Boundary:   " + ff::E(r.flux_const / units.volume, 10, 3) + " " +
                    units.total_text + " (" + std::to_string(r.ncells) + " cells)");
    }
  }
  out.push_back("      Flux Input Units:          " + std::string(units.text));
  const real inflow = static_cast<real>(card_direction(c.grid_angle, r.inflow_dir));
  out.push_back("      Inflow Direction:         " + ff::F_or_ES(inflow, 8, 3) + " deg");
  out.push_back("      Conveyance Coefficient:   " + ff::F_or_ES(r.conveyance, 8, 3));
}

void section(message_lines& out, const section_context& c, const tidal_bnd_record& r, int position) {
  common_lines(out, r.nodal_on ? "    Tidal Boundary:            " : "    Harmonic Boundary:         ", position,
               r.bid_file, r.bid_path, r.ncells, true);
  out.push_back("      Water Level Offset:     " + ff::F_or_ES(r.wse_offset, 7, 3) + " m");
  const bool gradients = has_gradients(r.wse_grad_x, r.wse_grad_y);
  if (gradients) {
    out.push_back("      Water Level Gradients:  " + ff::X(1) + ff::E(r.wse_grad_x, 9, 2) + ff::X(1) +
                  ff::E(r.wse_grad_y, 9, 2));
  }
  if (r.incident_dir > -900.0f) {
    const real d = static_cast<real>(card_direction(c.grid_angle, r.incident_dir * rad_to_deg_tidal));
    out.push_back("      Incident Direction:       " + ff::F_or_ES(d, 7, 3) + " deg");
  }
  const int n = r.ncons;
  if (r.nodal_on) {
    out.push_back("      Number of Constituents:   " + ff::I(n, 6));
    out.push_back("      ID  Name   Speed     Amplitude  Phase   Nodal Factor  Eq. Arg.");
    out.push_back("                [deg/hr]      [m]     [deg]       [-]        [deg]");
    for (int i = 1; i <= n; ++i) {
      out.push_back(ff::X(6) + ff::I(i, 2) + ff::X(2) + ff::A(name6(entry(r.con_name, i)), 6) +
                    ff::F_or_ES(entry(r.speed, i) * rad_to_deg_tidal, 9, 5) + ff::X(2) + ff::F_or_ES(entry(r.amp, i), 7, 3) +
                    ff::X(2) + ff::F_or_ES(entry(r.phase, i) * rad_to_deg_tidal, 8, 2) + ff::X(3) +
                    ff::F_or_ES(entry(r.nodal_factor, i), 7, 3) + ff::X(4) + ff::F_or_ES(entry(r.eq_arg, i) * rad_to_deg_tidal, 8, 2));
    }
  } else {
    out.push_back("      Number of Harmonics:   " + ff::I(n, 6));
    out.push_back("      ID    Speed     Amplitude  Phase");
    out.push_back("           [deg/hr]      [m]     [deg]");
    for (int i = 1; i <= n; ++i) {
      out.push_back(ff::X(6) + ff::I(i, 2) + ff::X(2) + ff::F_or_ES(entry(r.speed, i) * rad_to_deg_tidal, 9, 5) + ff::X(2) +
                    ff::F_or_ES(entry(r.amp, i), 7, 3) + ff::X(2) + ff::F_or_ES(entry(r.phase, i) * rad_to_deg_tidal, 8, 2));
    }
  }
  if (gradients) out.push_back(rotated_gradients(c.grid_angle, r.wse_grad_x, r.wse_grad_y));
  out.push_back(correction_line(r.wse_corr_on));
}

void section(message_lines& out, const section_context& c, const wse_bnd_record& r, int position) {
  common_lines(out, "    Single Water Level Boundary: ", position, r);
  if (blank(r.data_file)) {
    out.push_back("      Water Level Value:      " + ff::F_or_ES(r.wse_const, 7, 3) + " m");
  } else {
    out.push_back("      Water Level Data File:    " + trimmed(r.data_file));
    if (!blank(r.data_path)) out.push_back("      Water Level Data Path:    " + trimmed(r.data_path));
    out.push_back("      Water Level Data Points: " + ff::I(r.npts, 6));
    out.push_back("      Temporal Interp Order:" + ff::I(r.curve_order, 6));
  }
  out.push_back("      Water Level Offset:     " + ff::F_or_ES(r.wse_offset, 7, 3) + " m");
  if (has_gradients(r.wse_grad_x, r.wse_grad_y)) {
    out.push_back(rotated_gradients(c.grid_angle, r.wse_grad_x, r.wse_grad_y));
  }
  out.push_back(correction_line(r.wse_corr_on));
}


void section(message_lines& out, const section_context&, const mwse_bnd_record& r, int position) {
  common_lines(out, "    Multiple Water Level Boundary: ", position, r);
  out.push_back("      WSE Data:");
  series_lines(out,
               {r.data_file, r.data_path, r.npts, r.time_smooth_iter, r.time_smooth_width, r.space_smooth_iter,
                r.space_smooth_width},
               false);
}

void section(message_lines& out, const section_context&, const mwse_vel_bnd_record& r, int position) {
  common_lines(out, "    Multiple Water Level and Velocity Boundary: ", position, r);
  out.push_back("      WSE Data:");
  series_lines(out,
               {r.data_file, r.data_path, r.npts, r.time_smooth_iter, r.time_smooth_width, r.space_smooth_iter,
                r.space_smooth_width},
               true);
  out.push_back("      Velocity Data:");
  series_lines(out,
               {r.vel_data_file, r.vel_data_path, r.vel_npts, r.vel_time_smooth_iter, r.vel_time_smooth_width,
                r.vel_space_smooth_iter, r.vel_space_smooth_width},
               true);
}

void section(message_lines& out, const section_context&, const xshore_bnd_record& r, int position) {
  common_lines(out, "    Cross-shore Boundary:       ", position, r);
}

}  // namespace bnd_summary

void bnd_print(model_run& run) {
  const bnd_lists& b = run.bnd;
  message_lines out;
  out.push_back("  Boundaries");
  if (b.bnd_vel_damping > damping_threshold) {
    out.push_back("    Open WSE Boundary Velocity Damping: " + ff::E(b.bnd_vel_damping, 10, 3));
  }
  const bnd_summary::section_context context{b, run.grid.grid_angle};
  for_each_bnd_kind(b, [&](auto, const auto& list, int count) {
    for (int k = 1; k <= count; ++k) bnd_summary::section(out, context, list(k), k);
  });
  diag_write_block(run.diag, out);
}

}  // namespace xur
