#pragma once
// Stand-in for the wave fields on the flow grid until the coupling lands:
// the fields that are read for one cell once waves are coupled. Reals over
// the cells 1 to ncellsD; empty while no wave fields exist. With constant
// waves (run mode 5) the sediment initialisation creates and fills them.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct wave_on_flow {
  array1<real> Whgt;                // wave height, m
  array1<real> Whgt2;               // wave height of the newer of the two records in time, m
  array1<real> Wper;                // period, s
  array1<real> Wlen;                // wave length, m
  array1<real> Wang;                // direction, rad, in the reference of atan2(v, u)
  array1<real> wunitx, wunity;      // unit vector of the direction
  array1<real> wavestrx, wavestry;  // wave forces
  array1<real> wavediss;            // energy dissipation by breaking
  array1<real> wave_roller_fl;      // roller field
  array1<real> Worb, Worbrep;       // near-bed orbital velocity and its representative value, m/s
};

}  // namespace xur
