// The Tecplot snapshot and history files. Every record starts with one
// blank; the blocks are free-form, a few values per line, so a reader takes
// them as a stream.

#include "output/tecplot_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "frame/constants.h"
#include "frame/diag.h"
#include "frame/series_cut.h"
#include "frame/fortran_format.h"
#include "frame/text_output.h"
#include "output/met_cells.h"
#include "output/out_files.h"
#include "run/model_run.h"

namespace xur {

namespace {

constexpr int values_per_line = 5;

// The optional variables of this run.
struct tecplot_vars {
  // One set of flags drives both header and blocks, which keeps the variable names and the data in
  // step.
  bool sed, sal, waves, wind, pressure;
  explicit tecplot_vars(const model_run& run)
      : sed(run.sediment.settings.calc_sed),
        sal(run.sal_params.calc_sal),
        waves(run.control.run_mode == mode_coupled && run.control.wave_flag),
        wind(run.met.settings.wind_curve_on || run.met.settings.wind_field_on),
        pressure(run.met.pressure.pres_field_on) {}
};

// A zone carries no names of its own, so the order here must be the order in which blocks writes
// the fields.
void header(std::ostream& out, const tecplot_vars& v, bool history) {
  out << " title= \"XUR2D Results\"\n"
      << " variables = \"x\",\"y\",\"u\",\"v\",\n"
      << " \"uv\",\"h\",\"zs\",\"zb\",\"taub\",\"vis\",\"iwet\"\n";
  if (v.sed) out << " ,\"sed\"\n";
  if (v.sal) out << " ,\"sal\"\n";
  if (v.waves) {
    // The two files have always spelt the wave direction differently.
    out << (history ? " ,\"wavestrx\",\"wavestry\",  \"waveh\",\"wavet\",\"waveob\",\"wavangle\",\"wavediss\"\n"
                    : " ,\"wavestrx\",\"wavestry\", \"waveh\",\"wavet\",\"waveob\",\"waveangle\",\"wavediss\"\n");
  }
  if (v.wind) out << " ,\"tauwindx\",\"tauwindy\"\n";
  if (v.pressure) out << " ,\"pressatm\"\n";
}

// One block: n values of cells 1 to n, value(i) giving each.
template <class F>
void block(std::ostream& out, int n, F value) {
  // Twelve values come out as lines of 5, 5 and 2; with n at zero nothing is written.
  for (int first = 1; first <= n; first += values_per_line) {
    ff::list line;
    const int last = std::min(n, first + values_per_line - 1);
    for (int i = first; i <= last; ++i) line << value(i);
    out << line.str() << "\n";
  }
}

// Eleven fixed blocks, then the optional ones in the header's order. A reader matches data to
// names by position alone, so a block added, dropped or moved here needs the same change in
// header.
void blocks(std::ostream& out, const model_run& run, const tecplot_vars& v) {
  const grid_geometry& g = run.geometry;
  const flow_state& f = run.flow;
  // Must equal the count after "i =" in the zone record, or a reader would cut the stream into
  // blocks at the wrong places.
  const int n = g.ncellsD;
  auto field = [&](const array1<real>& a) { block(out, n, [&a](int i) { return a(i); }); };
  field(g.x);
  field(g.y);
  field(f.u);
  field(f.v);
  field(f.uv);
  field(f.h);
  // The level is derived from the pressure cell by cell while writing.
  block(out, n, [&f](int i) { return level_of_p(f.p(i)); });
  field(g.zb);
  field(run.hydro.friction.taub);
  field(f.vis);
  block(out, n, [&f](int i) { return f.iwet(i); });
  if (v.sed) field(run.sediment.conc.Ct);
  if (v.sal) field(run.sal_state.sal);
  if (v.waves) {
    const wave_on_flow& w = run.coupling.waves;
    // The order of these seven arrays follows the seven wave names of the header.
    for (const array1<real>* a : {&w.wavestrx, &w.wavestry, &w.Whgt, &w.Wper, &w.Worb, &w.Wang, &w.wavediss}) {
      field(*a);
    }
  }
  if (v.wind) {
    // A wind curve keeps no per-cell stress: its own stress in every cell.
    array1<real> x, y;
    met_wind_stress_cells(run, x, y);
    field(x);
    field(y);
  }
  if (v.pressure) {
    array1<real> p;
    met_pressure_cells(run, p);
    field(p);
  }
}

}  // namespace

void write_tecplot(model_run& run) {
  const std::string& name = run.output.settings.tecplot_file;
  // Each call replaces the file, so it holds only the latest snapshot.
  text_file out(run.diag, name, text_mode::replace);
  const tecplot_vars v(run);
  header(out.stream(), v, false);
  out << " zone f=block,\n" << (ff::list() << "i =" << run.geometry.ncellsD).str() << "\n";
  out.end_record();
  blocks(out.stream(), run, v);
  out.end_record();
  out.close();
}

void tecplot_open_history(model_run& run) {
  output_records& o = run.output;
  const std::string& name = o.settings.tecplot_his_file;
  std::error_code ec;
  // For a missing file file_size returns its largest value, which passes the test above zero; the
  // error code, read after the call, is what rules that case out.
  const bool continued = !run.hotstart.cold_start && std::filesystem::file_size(name, ec) > 0 && !ec;
  // The zones of an earlier run from the join on go: this run writes them.
  if (continued) {
    continue_series(run, name);
    // The cut has to be done before the file is opened for appending below. The function tells it
    // which lines open a zone and at what hour.
    continued_series_cut(run, name, continued_from(run), [](const std::string& line, double& hours) {
      const std::string opening = "zone t=\"";
      const std::size_t at = line.find(opening);
      if (at == std::string::npos) return false;
      const std::string rest = line.substr(at + opening.size());
      // From zone t="12.5" the text up to the next quote, 12.5, is read as the hour. Lines without
      // the opening, such as names and values, were turned away above.
      return leading_time(rest.substr(0, rest.find('"')), hours);
    });
  }
  o.tecplot_history =
      std::make_shared<text_file>(run.diag, name, continued ? text_mode::append : text_mode::replace);
  // A continued file already has its header; a second one would break the series.
  if (!continued) header(o.tecplot_history->stream(), tecplot_vars(run), true);
  o.tecplot_history->flush();
}

void tecplot_write_zone(model_run& run) {
  output_records& o = run.output;
  // Opens the file at the first zone if that has not been done, so the cut and the header are in
  // place before any data.
  if (!o.tecplot_history) tecplot_open_history(run);
  text_file& out = *o.tecplot_history;
  // The text up to the first quote must stay as tecplot_open_history searches for it, with the
  // time in hours, or a continued run could not find the zones to cut.
  out << (ff::list() << "zone t=\"" << run.clock.time / 3600.0f << "\",    f=block,").str() << "\n"
      << (ff::list() << "i =" << run.geometry.ncellsD).str() << "\n";
  blocks(out.stream(), run, tecplot_vars(run));
  // Flushed after each zone, so that a finished zone does not wait in the buffer until the run
  // ends.
  out.flush();
}

void tecplot_close_history(model_run& run) {
  output_records& o = run.output;
  // There may be no file if none was opened. The pointer stays set after closing, so this call
  // belongs after the last zone: tecplot_write_zone would not reopen the file.
  if (o.tecplot_history) o.tecplot_history->close();
}

}  // namespace xur
