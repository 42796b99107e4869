#pragma once
// The meaning of a flux boundary's units code, decoded in one place: the
// summary prints the flow in the units it was written in, the set-up turns
// it into m^3/s for the whole boundary, and both take the factor from here.

#include "boundary/forcing/bnd_records.h"
#include "frame/constants.h"
#include "frame/real.h"

namespace xur {

struct flux_unit_form {
  const char* text;        // the units as the boundary summary names them
  const char* total_text;  // the units of the flow over the whole boundary
  real volume;             // m^3 in one volume unit: 1, or a cubic foot
  bool per_cell;           // the flow is given for each cell of the string
};

constexpr flux_unit_form flux_unit_of(int code) {
  switch (code) {
    case flux_m3s_per_cell: return {"m^3/s/cell", "m^3/s", 1.0f, true};
    case flux_m3s_boundary: return {"m^3/s/boundary", "m^3/s", 1.0f, false};
    case flux_ft3s_boundary: return {"ft^3/s/boundary", "ft^3/s", cubic_foot, false};
    case flux_ft3s_per_cell: return {"ft^3/s/cell", "ft^3/s", cubic_foot, true};
    default: return {"", "", 1.0f, false};
  }
}

// The factor that turns a flow in these units into m^3/s for the whole
// boundary of ncells cells.
constexpr real flux_to_boundary_m3s(int code, int ncells) {
  const flux_unit_form u = flux_unit_of(code);
  return u.per_cell ? u.volume * static_cast<real>(ncells) : u.volume;
}

}  // namespace xur
