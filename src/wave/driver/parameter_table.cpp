/*
 * Formats the wave options as three pairs of header and value lines, each pair followed by an
 * empty line, for the console and, in a coupled run, the diagnostic file. The headers are fixed
 * text, so a change to the order or number of values needs the same change there.
 */
#include "wave/driver/parameter_table.h"

#include "frame/fortran_format.h"
#include "run/model_run.h"
#include "wave/driver/wave_messages.h"

namespace xur {

namespace {

// (I3, 5X): the column of one integer option.
std::string column(int v) { return ff::I(v, 3) + ff::X(5); }

}  // namespace

void write_parameter_table(model_run& run) {
  const wave_options& o = run.wave.options;
  const std::string header1 =
      ff::list() << "iprp    icur    ibk     irs    kout" << "     ibnd     iwet    ibf     iark    iarkr";
  // kout takes five columns here, the diagnostic file's copy keeps three.
  const std::string values1 = column(o.iprp) + column(o.icur) + column(o.ibk) + ff::I(o.irs, 3) + ff::X(3) +
                              ff::I(o.kout, 5) + ff::X(5) + column(o.ibnd) + column(o.iwet) + column(o.ibf) +
                              column(o.iark) + column(o.iarkr);
  // irs and kout take 6 + 10 columns on the console and 8 + 8 here, so ibnd starts at column 41 in
  // both.
  const std::string values1_file = column(o.iprp) + column(o.icur) + column(o.ibk) + column(o.irs) +
                                   column(o.kout) + column(o.ibnd) + column(o.iwet) + column(o.ibf) +
                                   column(o.iark) + column(o.iarkr);
  const std::string header2 =
      ff::list() << "akap    bf      ark     arkr   iwvbk " << "   nonln    igrav   irunup  imud    iwnd ";
  // Each real takes seven columns and a blank, as wide as an integer column, so the ten values
  // fill 80 columns.
  std::string values2;
  for (real v : {o.akap, o.bf, o.ark, o.arkr}) values2 += ff::F(v, 7, 4) + ff::X(1);
  for (int v : {o.iwvbk, o.nonln, o.igrav, o.irunup, o.imud, o.iwnd}) values2 += column(v);
  const std::string header3 = ff::list() << "isolv   inolu   iproc   iview   iroll";
  std::string values3;
  for (int v : {o.isolv, o.inolu, o.iproc, o.iview, o.iroll}) values3 += column(v);

  wave_console(run, {header1, values1, "", header2, values2, "", header3, values3, ""});
  if (wave_coupled(run)) {
    diag_write_file(run.diag, {header1, values1_file, "", header2, values2, "", header3, values3, ""});
  }
}

}  // namespace xur
