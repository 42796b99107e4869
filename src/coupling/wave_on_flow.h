#pragma once
// Everything the flow model knows about waves: one record of fields indexed
// by the flow model's cells, 1 to ncellsD (active cells 1 to ncells, then
// the ghost cells). It holds the wave fields of the present step, the two
// wave records (previous and next) between which the steering step
// interpolates in time, coupling work arrays and the wave-to-flow
// interpolation coefficients.
//
// In a coupled run the wave-to-flow transfer (or, with waves read from
// datasets, the dataset reads) writes the next record; at each exchange the
// next record is copied into the previous one; every step the steering step
// interpolates the present fields between the two and ramps them; then the
// hydrodynamic step calls wave_flow_update (wave_fields.h), which derives
// the wave length, the orbital velocities and the mass-flux velocity. With
// constant waves (run mode 5) the sediment initialisation fills the present
// fields itself.
//
// The energy per unit area divided by the water density is taken as
// 0.613125 Whgt^2 (9.81 / 16 H^2). Empty until allocated.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct wave_on_flow {
  // Present fields, read by the flow model in this step.
  array1<real> Whgt;                // m, wave height (at most 0.88 h, zero in dry cells after the update)
  array1<real> Wper;                // s, wave period (1 s or more)
  array1<real> wunitx, wunity;      // unit vector of the wave direction, flow grid frame
  array1<real> Wang;                // rad, wave direction in the flow grid frame (atan2 convention)
  array1<real> Wlen;                // m, wave length 2 pi / k with the cell's current
  array1<real> Worb;                // m/s, near-bed orbital velocity amplitude
  array1<real> Worbrep;             // m/s, representative near-bed orbital velocity
  array1<real> wavestrx, wavestry;  // wave forcing: minus the divergence of the radiation stresses
  array1<real> wavediss;            // wave energy dissipation
  array1<real> wavebrk;             // breaking indicator, 0 to 1
  array1<real> wave_roller_fl;      // roller field: twice the roller energy per unit area

  // The roller's fields of the wave grid carried onto the flow grid for
  // output (roller_fields_on_flow), while their output is on; -999.0 where
  // no wave point contributes.
  array1<real> roller_stressx, roller_stressy;  // roller stress, the wave grid's axes
  array1<real> roller_diss;                     // roller dissipation

  // Previous (1) and next (2) wave records: copies of the eight
  // interpolated fields at the coupling clock's previous and next wave times.
  array1<real> Whgt1, Whgt2;
  array1<real> Wper1, Wper2;
  array1<real> wunitx1, wunitx2, wunity1, wunity2;
  array1<real> wavestrx1, wavestrx2, wavestry1, wavestry2;
  array1<real> wavediss1, wavediss2;
  array1<real> wavebrk1, wavebrk2;

  // Coupling work arrays.
  array1<real> wet_steer;         // 1.0 or 0.0: wet since the last wave run (kept up to date with sediment on)
  array1<real> u_flwav, v_flwav;  // m/s, current sent to the wave grid: (u - us, v - vs)

  // Wave-to-flow coefficients.
  array2<int> wavfl_ij;        // (2, ncellsD): i and j of the wave cell that holds each flow cell
  array2<real> wavfl_weights;  // (4, ncellsD): the four corner weights of that wave cell
};

}  // namespace xur
