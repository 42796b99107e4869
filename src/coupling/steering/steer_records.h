#pragma once
// What the steering start-up and the steering step share: the two wave
// records on the flow grid, their copy, and the reading, forming and
// smoothing of a record from the wave datasets (run mode 4).

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;
struct wave_on_flow;

// The eight fields of one wave record.
struct wave_record {
  array1<real>& whgt;
  array1<real>& wper;
  array1<real>& wunitx;
  array1<real>& wunity;
  array1<real>& wavestrx;
  array1<real>& wavestry;
  array1<real>& wavediss;
  array1<real>& wavebrk;
};
wave_record previous_record(wave_on_flow& w);
wave_record next_record(wave_on_flow& w);

// One record's eight fields into another's, cells 1..ncellsD.
void copy_record(const wave_record& from, const wave_record& to, int ncellsD);
// The next record into the previous one, cells 1..ncellsD.
void copy_next_to_previous(model_run& run);

// Reads the time steps of the five datasets into a record (the direction,
// in degrees, into Wang), each storing its time in seconds into `time`;
// the height first. Returns false, having read nothing more, when the
// height step cannot be read and `height_may_end` is set; any other step
// that cannot be read stops the run.
bool read_dataset_record(model_run& run, const wave_record& rec, int step, double& time, bool height_may_end);

// The seconds per time unit of each of the five datasets, once per run.
void read_dataset_time_units(model_run& run);

// Dissipation from the value read (times minus the water density) with the
// breaking indicator, and the direction vector from Wang (degrees).
void form_record(model_run& run, const wave_record& rec);
// The smoothing passes of the steering cards on a record.
void smooth_record(model_run& run, const wave_record& rec);
// Dissipation below the breaking threshold to 0; forces times breaking.
void gate_record(model_run& run, const wave_record& rec);

}  // namespace xur
