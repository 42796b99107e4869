#pragma once
// Harmonic constants that a tidal database or atlas gives for a set of
// points (the boundary cells, or the database's own nodes): per constituent
// its name and speed, per point and constituent amplitude and phase.

#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct tdb_values {
  int ncons = 0;
  array1<std::string> con_name;  // 6 characters at most, as the file spells them
  array1<real> speed;            // degrees per hour; -1.0 where the file gives none (atlases)
  array2<real> amp;              // (point, constituent): water level, m
  array2<real> phase;            // (point, constituent): degrees in [0, 360)
  bool currents = false;         // the four current arrays are filled
  array2<real> u_amp, u_phase;   // x current: m/s and degrees
  array2<real> v_amp, v_phase;   // y current
  array2<int> found;             // (point, constituent): 1 where the database has values
};

}  // namespace xur
