#pragma once
// The steering of a coupled run: the wave fields on the flow grid
// (wave_on_flow.h) kept between two wave records, a previous and a next
// one, with the coupling clock (steer_state) holding their model times.
//
// steer_init, once, at the end of the flow model's set-up (before the
// first wet/dry update). It acts in run modes 3 and 4 only:
//   run mode 3  steering_cycle 1: the wave model runs once on its own
//               inputs, the exchange on the wave grid and the coefficients
//               are set up, and the wave results become the next record;
//               both records then hold them and both record times equal
//               the start time, so the first step exchanges at once.
//               Continued from a hot start that carries the wave state
//               (input/carried_state.h), the wave model is only set up,
//               past the spectra the run it continues has treated, and the
//               records, the step's fields, the roller and the coupling
//               clock are those of the file: the run goes on to its next
//               exchange as the uninterrupted run does. A hot start without
//               them starts as above, after one line saying so.
//   run mode 4  time steps 1 and 2 of the five wave datasets of the grid
//               file become the previous and the next record
//               (steering_cycle 2); without a second height step the next
//               record is a copy of the first. Continued from a hot start
//               that carries the records, the records, the step's fields
//               and the clock are those of the file, and the next record
//               read is the time step the uninterrupted run reads next; a
//               hot start without them starts as above, after one line
//               saying so.
// Both modes then set the current fields from the first record under the
// start ramp, which is linear: ramp_factor = min(t / ramp duration, 1). A
// run started from a file takes instead the factor of the time loop's
// (cosine) ramp at its time, as the run it continues had it there.
//
// steer_step, every flow step after the clock and the ramp have moved on:
//   A  run mode 3, time > wave_time_next: the exchange; the next record
//      becomes the previous one, the clock moves on by one steering
//      interval, level, current and bed go to the wave grid, the wave
//      model treats one more spectrum and its results become the next
//      record; a clock running backwards (a negative interval) stops the
//      run;
//   B  run mode 4, time > wave_time_next - 1e-6 s: the next time step of
//      the datasets becomes the next record (once the height series has
//      run out the records stay and steering_cycle counts on);
//   C  the current fields, linear in time between the records (or the
//      previous record when time interpolation is off), the direction
//      vector normalised and Wang = atan2(wunity, wunitx);
//   D  run mode 3 with the roller and the wave mass flux on: the roller
//      field brought over from the wave grid;
//   E  the ramp of the active cells: period at least 1 s, forces times r,
//      height times sqrt(r), the roller field times r; ghost cells keep
//      the values of C.
// C and E are one pass over the cells and allocate nothing.
//
// Dataset times are converted to seconds by their "TimeUnits" (hours for
// every dataset the system writes; seconds or no attribute as they are).
// A time step of the first record that cannot be read, or a time step of
// the period, direction, dissipation or stress that cannot be read where
// the height's could, stops the run naming the file, the path and the step.
//
// Behind this header: steer_start.cpp, steer_step.cpp.

namespace xur {

struct model_run;

void steer_init(model_run& run);
void steer_step(model_run& run);

}  // namespace xur
