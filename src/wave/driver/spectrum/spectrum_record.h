#pragma once
// The start of a spectrum pass and the record of its time step.
//
// A record of the spectrum file (or nest.dat, or the second spectrum file in
// the second view of a time step):
//
//   stamp U dir f wl [x y hs]   the time-stamp line: stamp, wind speed (m/s) and
//                               direction (degrees), frequency (Hz), water-level
//                               offset (m); a nesting record adds the point's
//                               position (m) and height (m) and is read as one line
//   S(1,1) .. S(1,nd)           nf x nd densities, frequency by frequency, over as
//   ...                         many lines as they need
//   S(nf,1) .. S(nf,nd)
//
// A nesting record holds one such spectrum per point. The stamp gives the
// spectrum index: a stamp of 10^8 or more is a date and hour, split into its
// first five digits (wave_stamp_high) and its last five (wave_spec_index);
// a shorter stamp is the index itself, at least the count of spectra.
//
// A coupled run takes one record per exchange, in the file's order: the
// wave run at the start the first record, each later exchange the next
// one; at the end of a plain file it begins the file again. Each record it
// takes it names in the console and the diagnostic file (its number in
// the file and its stamp), the nesting form by its stamp alone.
//
// A wave-only run also reads a water-level record per time step from the
// second on: a line with a number, then per row from j = nj down to 1 the
// row's levels, each row on a new line; the depth file is read again beside
// it for the bed depths.

#include <string>

#include "wave/driver/input/line_reader.h"

namespace xur {

struct model_run;

// How a read of the spectrum input ended.
enum class spectrum_read {
  ok,            // the record is read
  end_at_stamp,  // the input ended where a time-stamp line was due: the normal end
  end_inside,    // the input ended inside a record
};

// Counters, per-pass resets and the frequency list of the header, for view
// pass 0, 1 or 2.
void start_pass(model_run& run, int view_pass);

// The total depth of the time step: bed depth plus water level (view passes
// 0 and 1).
void update_total_depth(model_run& run);

// The record of the pass: its time-stamp line with the index it gives, and
// its densities. At an end inside a record the console has been told.
spectrum_read read_spectrum_record(model_run& run);

// Splits a stamp into wave_stamp_high and wave_spec_index; `write_line`
// writes the "Wave Input Index =" line and a blank line.
void split_stamp(model_run& run, double stamp, bool write_line);

// Reads over one spectrum of a record (the time-stamp line as a line of text
// in the nesting form, else as its five values, the stamp into `stamp`)
// and its density block. Unreadable densities stop the run.
spectrum_read skip_spectrum(model_run& run, line_reader& f, bool nesting_form);
spectrum_read skip_spectrum(model_run& run, line_reader& f, bool nesting_form, double& stamp);

// Whether a stamp is a date and hour (10^8 or more), not an index.
bool dated_stamp(double stamp);
// A stamp as the file gives it: a whole number in all its digits.
std::string stamp_text(double stamp);

// The console line of an input that ends inside a record.
void report_end_inside_record(model_run& run);

// Rewinds the spectrum input to its first record (header line and
// frequencies read over); false when they cannot be read again.
bool rewind_spectrum(model_run& run, line_reader& f);

}  // namespace xur
