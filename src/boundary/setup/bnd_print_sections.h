#pragma once
// The pieces of the boundary summary shared by its two files: the lines
// that open every section, and the sections of the boundaries forced from
// a parent simulation or a tidal database.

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

void nest_wse_section(message_lines& out, const bnd_lists& b, int position);
void nest_wse_vel_section(message_lines& out, const bnd_lists& b, int position);
void tdb_wse_section(message_lines& out, const bnd_lists& b, int position);
void tdb_wse_vel_section(message_lines& out, const bnd_lists& b, int position);

}  // namespace bnd_summary

}  // namespace xur
