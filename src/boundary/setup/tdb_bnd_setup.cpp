// Tidal-database boundaries once their strings are resolved: the centres
// of their cells, zeroed per-cell arrays, and the constants from the
// database. Velocity boundaries on an atlas have been refused before.

#include <memory>

#include "boundary/forcing/tdb_bnd_init.h"
#include "boundary/setup/bnd_type_setup.h"
#include "frame/text.h"
#include "run/model_run.h"

namespace xur {

namespace {

// The string's cell centres in the grid's projection.
template <class R>
void cell_centres(const model_run& run, R& r) {
  const grid_geometry& g = run.geometry;
  r.cell_x = array1<real>(r.ncells);
  r.cell_y = array1<real>(r.ncells);
  for (int k = 1; k <= r.ncells; ++k) {
    const int c = (*r.cells)(k);
    r.cell_x(k) = g.x_global(c);
    r.cell_y(k) = g.y_global(c);
  }
}

// A relative database directory is looked for beside the card file when it
// is not found from the working directory.
void database_directory(const model_run& run, std::string& path) {
  if (path.empty() || path[0] == '/' || path_exists(path)) return;
  const std::string beside = trimmed(run.files.flow_path) + path;
  if (path_exists(beside)) path = beside;
}

// The reader wants a list to hand on even when the block named none.
template <class R>
void listed_names(R& r) {
  if (r.nlisted == 0 && r.ncons == 0 && !r.listed_names) r.listed_names = std::make_shared<array1<std::string>>(1);
}

}  // namespace

void tdb_wse_bnd_setup(model_run& run, int n) {
  tdb_wse_bnd_record& r = run.bnd.tdb_wse_bnd(n);
  cell_centres(run, r);
  for (auto* a : {&r.wse_now, &r.wse_corr, &r.wse_start}) *a = array1<real>(r.ncells, 0.0f);
  listed_names(r);
  database_directory(run, r.db_path);
  tdb_bnd_init(run, r);
}

void tdb_wse_vel_bnd_setup(model_run& run, int n) {
  tdb_wse_vel_bnd_record& r = run.bnd.tdb_wse_vel_bnd(n);
  cell_centres(run, r);
  for (auto* a : {&r.wse_now, &r.wse_corr, &r.wse_start, &r.u_now, &r.v_now, &r.u_start, &r.v_start}) {
    *a = array1<real>(r.ncells, 0.0f);
  }
  listed_names(r);
  database_directory(run, r.db_path);
  tdb_bnd_init(run, r);
}

}  // namespace xur
