#pragma once
// One point through GCTP (the General Cartographic Transformation Package),
// kept apart so that the package's macros stay out of our code.

namespace xur {

// Converts in[0], in[1] from one system, zone and unit code to another on
// the Clarke 1866 spheroid with all projection parameters zero; the
// package prints nothing. Returns the package's error flag (0 when the
// point was converted).
long gctp_transform(const double in[2], long in_system, long in_zone, long in_units, double out[2],
                    long out_system, long out_zone, long out_units);

}  // namespace xur
