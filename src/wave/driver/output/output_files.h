#pragma once
// The wave model's text outputs opened at set-up. Each new file starts with
// a header line (ni, nj and dx, free-form, unless said otherwise); a file
// continued from an earlier steering cycle is appended to without one.
//
// file (slot or name)              when
// wave field (4)                   inolu = 0
// breaking (8)                     inolu <= 0 and ibk > 0
// total.wav, swell.wav, sea.wav    inolu <= 0 and iwet -2; -1; -3 or below (all three)
// radiation stresses (9)           inolu = 0, kout >= 0 and irs > 0
// setup.wav (or slot 19)           as the radiation stresses, and irs >= 2
// observation spectra (6)          kout > 0 and inolu not 2: the spectrum header
// selected heights (5)             kout not 0 and inolu not 2: no header
// nesting spectra (7)              inest not 0: the nesting header when inest > 0
// wav.spc, nst.dat                 inest > 0 (wav.spc with iview > 0): the nesting header
//
// An output is never created over one of the run's input files, nor over
// the run's lock file or diagnostic file.
//
// Every write, flush and close of these files is checked (after a header,
// a record or a row, never per value): a failure stops the run naming the
// file and the system's reason, and what was written before stays; a file
// that the open created and that could not take its first record is
// removed.

#include <string>

#include "wave/driver/wave_file_names.h"
#include "wave/driver/wave_units.h"

namespace xur {

struct model_run;

// Creates (or, with `append`, continues) the output file of a slot. Stops
// when the slot names one of the run's input files or the file cannot be
// written.
void open_output_slot(model_run& run, wave_output_unit& unit, wave_slot slot, bool append = false);
// The same for an output with a fixed name in the working folder; `entry`
// is the option that asks for it, as the stop names it.
void open_output_file(model_run& run, wave_output_unit& unit, const std::string& name, const std::string& entry,
                      bool append = false);

// The wave model's stop for a text file it writes: a failed open, write,
// flush or close gives "!ERROR - Could not write "<name>"", then the
// system's reason.
text_stop wave_write_stop(model_run& run);
// The writers check a unit through its own end_record(), flush() and
// close(); a unit that was never opened (an output the options do not ask
// for) takes no lines and has nothing to report.

// At the end of the run: closes every output that is still open, checked.
void close_output_units(model_run& run);

// Stops when the output file of `slot` is one of the run's input files.
void check_output_slot(model_run& run, wave_slot slot);
// Stops when `path`, an output asked for by `entry`, is one of the wave
// run's input files or, in a coupled run, one of the flow run's (the
// message names the file and both entries), or the run's lock file or
// diagnostic file (the message names the file and the entry).
void refuse_wave_output(model_run& run, const std::string& entry, const std::string& path);

// Header lines: ni, nj, dx; the spectrum header (nf, nd and the
// frequencies, five per line in E15.7); the nesting form of it (nf, nd,
// inest and the grid's azimuth, then the frequencies).
void write_grid_header(model_run& run, wave_output_unit& unit);
void write_spectrum_file_header(model_run& run, wave_output_unit& unit);
void write_nesting_file_header(model_run& run, wave_output_unit& unit);

// Set-up step 16: the field, breaking, swell/sea/total, radiation-stress
// and set-up outputs.
void open_output_files(model_run& run);
// Set-up step 20: the nesting-spectra header, wav.spc and nst.dat.
void write_nesting_headers(model_run& run);

}  // namespace xur
