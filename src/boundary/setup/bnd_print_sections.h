#pragma once
// The pieces of the boundary summary shared by its two files: the lines
// that open every section, and the section of each kind of boundary (those
// forced from a parent simulation or a tidal database in
// bnd_print_nested_tdb.cpp, the others in bnd_print.cpp).

#include <string>

#include "boundary/forcing/bnd_records.h"
#include "frame/diag.h"
#include "frame/real.h"

namespace xur {

namespace bnd_summary {

// The heading, with the record's position in its own list, then the string's
// file, its path in that file and the cell count. The tidal and harmonic
// section has a cell count label two characters shorter.
void common_lines(message_lines& out, const std::string& heading, int position, const std::string& bid_file,
                  const std::string& bid_path, int ncells, bool short_count_label = false);
// The same for a record that starts with the common string fields.
inline void common_lines(message_lines& out, const std::string& heading, int position, const bnd_string_fields& s) {
  common_lines(out, heading, position, s.bid_file, s.bid_path, s.ncells);
}

// True when the text holds no character other than blanks.
bool blank(const std::string& text);
// A constituent name in exactly six characters, blank padded on the right.
std::string name6(const std::string& name);
// The forcing-correction line of the water-level sections.
std::string correction_line(bool on);

// What a section needs beside its record: the lists, for the parent
// simulations, and the grid's angle, for directions and gradients.
struct section_context {
  const bnd_lists& lists;
  real grid_angle;
};

// The section of one boundary record, one for every kind of the table of
// kinds; position is the record's number in its own list.
void section(message_lines& out, const section_context& c, const flux_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const tidal_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const wse_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const mwse_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const mwse_vel_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const xshore_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const nest_wse_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const nest_wse_vel_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const tdb_wse_bnd_record& r, int position);
void section(message_lines& out, const section_context& c, const tdb_wse_vel_bnd_record& r, int position);

}  // namespace bnd_summary

}  // namespace xur
