#pragma once
// Optional field files on the wave grid. Each starts with a free-form
// header line and, where it has a field, holds it like the depth file (rows
// from j = nj down, each row on a new line):
//
//   wind (wind.dat in the working folder, else the simulation file's)   two integers
//   forward and backward reflection coefficients                          ni nj dx, then the field
//   mud                                                                   ni nj dx
//   bottom friction                                                       ni nj
//
// A file belongs to the grid when ni and nj are the depth file's and a
// third header value, where there is one, equals dx exactly. The set-up
// reads the reflection fields whole; the wind, mud and friction fields are
// read per spectrum.

namespace xur {

struct model_run;

// Set-up step 5: finds and opens the wind file, then the wind cycle counter.
void open_wind_file(model_run& run);
// Set-up step 12: reflection fields, the mud file check, the friction file check.
void check_field_files(model_run& run);

}  // namespace xur
