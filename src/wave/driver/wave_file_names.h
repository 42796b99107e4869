#pragma once
// The wave model's twenty file names, filled from the simulation file:
// defaults first, then the keyword lines, then every name moved into the
// simulation file's folder.

#include <array>
#include <string>

namespace xur {

// Slots of wave_file_names, with their default names.
enum wave_slot : int {
  slot_options = 0,     // options.std: the options file
  slot_depth = 1,       // dep.in: the depth file
  slot_current = 2,     // current.in: current fields, read per spectrum
  slot_spectrum = 3,    // spec.in: the incident spectra
  slot_wave_field = 4,  // wavfld: wave field output
  slot_selhts = 5,      // selhts.out: selected-heights output
  slot_obs_spec = 6,    // spec.out: observation-spectra output
  slot_nest_out = 7,    // nest.out: nesting-spectra output
  slot_break = 8,       // break: breaking output
  slot_radstress = 9,   // radstress: radiation-stress output
  slot_struct = 10,     // struct.dat: the structures file
  slot_eta = 11,        // eta.in: the water-level file
  slot_mud = 12,        // mud.dat: the mud field file
  slot_friction = 13,   // friction.dat: the friction field file
  slot_fref = 14,       // forward.dat: forward reflection coefficients
  slot_bref = 15,       // backward.dat: backward reflection coefficients
  slot_spectrum2 = 16,  // wave.spc: the second spectrum file
  slot_wind = 17,       // wind.dat: the wind file
  slot_data_file = 18,  // xur-wave_out.h5: the wave model data file
  slot_setup = 19,      // setup.wav: set-up output of steering cycle 1
};

inline constexpr int wave_slot_count = 20;

struct wave_file_names {
  std::array<std::string, wave_slot_count> slot;     // file name per wave_slot
  std::array<std::string, wave_slot_count> keyword;  // the keyword line that named it ("" for the default)
  std::array<int, wave_slot_count> line{};           // that line's number in the simulation file (0: none)
  std::string sim_file;                              // the simulation file read ("none": defaults only)

  const std::string& operator[](wave_slot s) const { return slot[static_cast<std::size_t>(s)]; }
  std::string& operator[](wave_slot s) { return slot[static_cast<std::size_t>(s)]; }
};

}  // namespace xur
