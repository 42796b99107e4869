// The sections of the boundary summary for boundaries forced from
// elsewhere: nested in a parent simulation (its files, start and
// projection) and evaluated from a tidal database (per constituent, the
// spread over the string's cells of the amplitudes and phases the set-up
// interpolated).

#include <algorithm>
#include <string>

#include "boundary/setup/bnd_print_sections.h"
#include "frame/constants.h"
#include "frame/dates.h"
#include "frame/fortran_format.h"
#include "frame/text.h"
#include "grid/projection.h"
#include "numerics/series.h"

namespace xur {

namespace bnd_summary {

namespace {

// A code's name, or the code itself in I4 when the table has no entry for it.
std::string name_or_code(const std::string& name, int code) { return name.empty() ? ff::I(code, 4) : name; }

// The labels of a projection block: a parent's sit two columns deeper
// than a database's, both 32 characters wide.
struct projection_labels {
  const char* title;
  const char* system;
  const char* datum;
  const char* zone;
  const char* units;
};
constexpr projection_labels parent_projection{
    "        Horizontal Projection", "          Coordinate System:    ", "          Datum:                ",
    "          Zone:                 ", "          Units:                "};
constexpr projection_labels database_projection{
    "      Tidal Database Horizontal Projection", "        Coordinate System:      ",
    "        Datum:                  ", "        Zone:                   ", "        Units:                  "};

// A LOCAL system has neither datum nor zone; zone 0 is no zone.
void projection_lines(message_lines& out, const projection_labels& l, const proj_record& p) {
  out.push_back(l.title);
  out.push_back(l.system + name_or_code(hsystem_name(p.hsystem), p.hsystem));
  if (p.hsystem != proj_code::local_system) {
    out.push_back(l.datum + name_or_code(hdatum_name(p.hdatum), p.hdatum));
    if (p.hzone != 0) out.push_back(l.zone + ff::I(p.hzone, 4));
  }
  out.push_back(l.units + name_or_code(hunits_name(p.hunits), p.hunits));
}

// An echo file: its name and extension, then its directory when it has one.
void output_file_lines(message_lines& out, const std::string& file) {
  const path_parts parts = split_path(trimmed(file));
  out.push_back("          File:                 " + trimmed(parts.name) + "." + trimmed(parts.extension));
  if (!blank(parts.directory)) out.push_back("          Path:                 " + trimmed(parts.directory));
}

void input_lines(message_lines& out, const std::string& heading, const std::string& file, const std::string& path) {
  out.push_back(heading);
  out.push_back("          File:                 " + trimmed(file));
  if (!blank(path)) out.push_back("          Path:                 " + trimmed(path));
}

void start_line(message_lines& out, real day) {
  const calendar_time t = day_to_calendar(day);
  out.push_back("        Start Date and Time:    " + ff::I(t.year, 4) + "-" + ff::I(t.month, 2, 2) + "-" +
                ff::I(t.day, 2, 2) + " " + ff::I(t.hour, 2, 2) + ":" + ff::I(t.minute, 2, 2) + ":" +
                ff::I(t.second, 2, 2) + " UTC");
}

// The parent a nested record names; a number outside the list (a record
// never set up) shows an empty parent rather than reading past the list.
const parent_sim_record& parent_of(const bnd_lists& b, int parent) {
  static const parent_sim_record none{};
  return parent >= 1 && parent <= b.nparent ? b.parent_sim(parent) : none;
}

void parent_head(message_lines& out, int parent, const parent_sim_record& p) {
  out.push_back("      Parent Simulation:       " + ff::I(parent, 2));
  out.push_back("        Control File:           " + trimmed(p.control_file));
  out.push_back("        Grid File:              " + trimmed(p.par_grid_file));
}

void parent_tail(message_lines& out, const parent_sim_record& p) {
  start_line(out, p.par_start_day);
  projection_lines(out, parent_projection, p.par_proj);
}

// The per-constituent fields that the three tables of a record share.
struct constituents {
  int ncons;
  int ncells;
  const attached<array1<std::string>>& names;
  const attached<array1<real>>& speed;
  const attached<array1<real>>& nodal_factor;
  const attached<array1<real>>& eq_arg;
};

template <class T>
T entry(const attached<array1<T>>& a, int i) {
  return a && i >= 1 && i <= a->size() ? (*a)(i) : T{};
}

struct table_kind {
  const char* title;
  const char* units;
};
constexpr table_kind water_level{"      Summary of Water Level Constitients:",
                                 "                  Speed         [m]               [deg]         Factor   Arg."};
constexpr table_kind u_velocity{"      Summary of U-Velocity Constitients:",
                                "                  Speed        [m/s]              [deg]         Factor   Arg."};
constexpr table_kind v_velocity{"      Summary of V-Velocity Constitients:",
                                "                  Speed        [m/s]              [deg]         Factor   Arg."};

// One constituent table: minimum, maximum and vector mean over the cells of
// amplitudes `amp` and phases `phase` (cell, constituent). The extremes of
// the phases are those of the stored values, unwrapped. A string without
// cells has nothing to take them from: its statistics print as 0.
void constituent_table(message_lines& out, const table_kind& kind, const constituents& c,
                       const attached<array2<real>>& amp, const attached<array2<real>>& phase) {
  out.push_back(kind.title);
  out.push_back("                             Amplitude            Phase         Nodal     Eq.");
  out.push_back(kind.units);
  out.push_back("      ID  Name   [deg/hr]  Min   Max   Avg    Min   Max   Avg    [-]    [deg]");
  const bool have_cells =
      c.ncells >= 1 && amp && phase && amp->size1() >= c.ncells && phase->size1() >= c.ncells;
  array1<real> mag(std::max(c.ncells, 1)), dir(std::max(c.ncells, 1));
  for (int i = 1; i <= c.ncons; ++i) {
    real amin = 0, amax = 0, aavg = 0, pmin = 0, pmax = 0, pavg = 0;
    if (have_cells && i <= amp->size2() && i <= phase->size2()) {
      amin = amax = (*amp)(1, i);
      pmin = pmax = (*phase)(1, i);
      for (int j = 1; j <= c.ncells; ++j) {
        mag(j) = (*amp)(j, i);
        dir(j) = (*phase)(j, i);
        amin = std::min(amin, mag(j));
        amax = std::max(amax, mag(j));
        pmin = std::min(pmin, dir(j));
        pmax = std::max(pmax, dir(j));
      }
      vec_mean_dir(c.ncells, mag, dir, aavg, pavg);
      pmin *= rad_to_deg_tidal;
      pmax *= rad_to_deg_tidal;
      pavg *= rad_to_deg_tidal;
    }
    out.push_back(ff::X(6) + ff::I(i, 2) + ff::X(2) + ff::A(name6(entry(c.names, i)), 6) +
                  ff::F(entry(c.speed, i) * rad_to_deg_tidal, 9, 5) + ff::X(1) + ff::F(amin, 6, 3) + ff::F(amax, 6, 3) +
                  ff::F(aavg, 6, 3) + ff::X(1) + ff::F(pmin, 6, 1) + ff::F(pmax, 6, 1) + ff::F(pavg, 6, 1) + ff::X(1) +
                  ff::F(entry(c.nodal_factor, i), 6, 3) + ff::X(2) + ff::F(entry(c.eq_arg, i) * rad_to_deg_tidal, 6, 2));
  }
}

}  // namespace

void section(message_lines& out, const section_context& c, const nest_wse_bnd_record& r, int position) {
  const parent_sim_record& p = parent_of(c.lists, r.parent);
  common_lines(out, "    Nested Water Level Boundary: ", position, r);
  parent_head(out, r.parent, p);
  input_lines(out, "        WSE Input: ", p.wse_file, p.wse_path);
  if (r.wse_out_on) {
    out.push_back("        WSE Output:             ON");
    output_file_lines(out, r.wse_out_file);
  } else {
    out.push_back("        WSE Output:             OFF");
  }
  parent_tail(out, p);
}

void section(message_lines& out, const section_context& c, const nest_wse_vel_bnd_record& r, int position) {
  const parent_sim_record& p = parent_of(c.lists, r.parent);
  common_lines(out, "    Nested Water Level and Velocity Boundary: ", position, r);
  parent_head(out, r.parent, p);
  input_lines(out, "        WSE Iput: ", p.wse_file, p.wse_path);
  input_lines(out, "        Vel Input: ", p.vel_file, p.vel_path);
  if (r.wse_out_on) {
    out.push_back("        WSE Output:             ON");
    output_file_lines(out, r.wse_out_file);
  } else {
    out.push_back("        WSE Output:             OFF");
  }
  if (r.vel_out_on) {
    out.push_back("        Velocity Output:        ON");
    output_file_lines(out, r.vel_out_file);
  } else {
    out.push_back("        Velocity Output:        OFF");
  }
  parent_tail(out, p);
}

void section(message_lines& out, const section_context&, const tdb_wse_bnd_record& r, int position) {
  common_lines(out, "    Tidal Database Water Level Boundary: ", position, r);
  out.push_back("      Number of Constituents:   " + ff::I(r.ncons, 2));
  const constituents c{r.ncons, r.ncells, r.con_name, r.speed, r.nodal_factor, r.eq_arg};
  constituent_table(out, water_level, c, r.amp, r.phase);
  out.push_back(correction_line(r.wse_corr_on));
  out.push_back(r.wse_out_on ? "        WSE Output:             ON" : "        WSE Output:             OFF");
  projection_lines(out, database_projection, r.db_proj);
}

void section(message_lines& out, const section_context&, const tdb_wse_vel_bnd_record& r, int position) {
  common_lines(out, "    Tidal Database Water Level and Velocity Boundary: ", position, r);
  out.push_back("      Number of Constituents:   " + ff::I(r.ncons, 2));
  const constituents c{r.ncons, r.ncells, r.con_name, r.speed, r.nodal_factor, r.eq_arg};
  constituent_table(out, water_level, c, r.amp, r.phase);
  constituent_table(out, u_velocity, c, r.u_amp, r.u_phase);
  constituent_table(out, v_velocity, c, r.v_amp, r.v_phase);
  out.push_back(correction_line(r.wse_corr_on));
  out.push_back(r.wse_out_on ? "        WSE Output:               ON" : "        WSE Output:               OFF");
  out.push_back(r.vel_out_on ? "        Velocity Output:          ON" : "        Velocity Output:          OFF");
  projection_lines(out, database_projection, r.db_proj);
}

}  // namespace bnd_summary

}  // namespace xur
