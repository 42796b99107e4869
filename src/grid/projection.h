#pragma once
// Coordinate systems of horizontal coordinates and elevations, the
// projection blocks of card files that set them, and the conversion of
// point arrays between horizontal systems.
//
// Codes of a record (names as the cards give them and summaries print them):
//   hdatum  0 NAD27, 1 NAD83, 2 LOCAL
//   hsystem 0 to 21 GCTP's projection codes (0 GEOGRAPHIC, 1 UTM,
//           2 STATE_PLANE, ...), 22 LOCAL
//   hunits  GCTP's unit codes: 0 RADIANS, 1 FEET, 2 METERS, 3 SECONDS,
//           4 DEGREES
//   vdatum  0 SWL ... 9 LOCAL;  vunits 1 FEET, 2 METERS, 3 US_FEET,
//           4 INTL_FEET

#include <string>
#include <string_view>

#include "frame/real.h"

namespace xur {

struct diag_state;
struct model_run;
class card_stream;

namespace proj_code {
constexpr int nad27 = 0, nad83 = 1, local_datum = 2;
constexpr int geographic = 0, utm = 1, state_plane = 2, mercator = 5, local_system = 22;
constexpr int radians = 0, feet = 1, meters = 2, seconds = 3, degrees = 4;
}  // namespace proj_code

struct proj_record {
  int hdatum = proj_code::local_datum;
  int hsystem = proj_code::local_system;
  int hzone = 0;  // UTM zone (system 1) or state plane zone code (system 2)
  int hunits = proj_code::meters;
  int vdatum = 9;  // LOCAL
  int vunits = 2;  // METERS
  real voffset = 0.0f;  // in vunits
};

// Name of a code, without trailing blanks; "" for a code outside the table.
// The names are the card words; the tables also hold the printed widths.
std::string hdatum_name(int code);   // 5 characters, codes 0-2
std::string hsystem_name(int code);  // 40 characters, codes 0-22
std::string hunits_name(int code);   // 9 characters, codes 0-6 (5 US_FEET, 6 INTL_FEET)
std::string vdatum_name(int code);   // 6 characters, codes 0-9
std::string vunits_name(int code);   // 6 characters, codes 1-4

// Resets the horizontal and vertical members to LOCAL, METERS and offset 0;
// the zone keeps its value.
void init_projection(proj_record& p);

// Reads the lines after a HORIZONTAL_PROJECTION_BEGIN (or HORIZ_PROJ_BEGIN)
// card, the current line, into the datum, system, zone and units of the
// record, up to the end keyword: at most ten lines (comments count, blank
// lines do not) and the end line after them. Any other keyword, a word that
// names nothing in its table, a block without its end line within its
// lines and the end of the file inside the block stop the run. The card
// stream is left on the end line.
void proj_horiz_block(diag_state& d, card_stream& cards, proj_record& p);
// The same for a vertical block: datum, units and offset.
void proj_vert_block(diag_state& d, card_stream& cards, proj_record& p);

// Converts n points (x: longitudes or eastings, y: latitudes or northings)
// in place from the horizontal system of `from` to that of `to`. NAD83
// coordinates are degrees (longitudes positive east) or metres whatever the
// units say; NAD27 coordinates go through GCTP with the records' codes.
// `avg_lat` (degrees) picks the UTM hemisphere and the polar grids. Pairs
// that cannot be converted stop the run.
void convert_projection(diag_state& d, real avg_lat, const proj_record& from, const proj_record& to,
                        int n, real* x, real* y);
// The same with the run's messages and the grid's average latitude.
void convert_projection(model_run& run, const proj_record& from, const proj_record& to, int n,
                        real* x, real* y);

}  // namespace xur
