#pragma once
// Stand-in for the wave fields on the flow grid until the coupling lands:
// the fields that are read for one cell once waves are coupled. Reals over
// the cells 1 to ncellsD; empty while no wave fields exist.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct wave_on_flow {
  array1<real> Whgt;                // wave height, m
  array1<real> Wper;                // period, s
  array1<real> Wlen;                // wave length, m
  array1<real> wavestrx, wavestry;  // wave forces
  array1<real> Worb, Worbrep;       // near-bed orbital velocity and its representative value, m/s
};

}  // namespace xur
