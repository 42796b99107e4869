/*
 * Gives the grid settings their start values, fills them from the cards and prints what came out.
 * grid_default has to run first, as the cards overwrite only what they name and the rest keeps its
 * start value. grid_cards then handles one keyword per call and stores the result in run.grid or,
 * for the grid's own files, in run.files. grid_print takes the cell counts from run.geometry, so
 * it shows real numbers only once a grid reader has replaced the zeros set here.
 */
#include "grid/grid_cards.h"

#include <string>

#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "grid/grid_record.h"
#include "grid/projection.h"
#include "run/model_run.h"

namespace xur {

namespace {

// A file name without a directory part lies beside the card file.
std::string beside_card_file(const model_run& run, const std::string& name) {
  if (!split_path(name).directory.empty()) return name;
  // The two parts are joined as they stand, so flow_path has to end in its own separator: "runs/"
  // and "bay.2dm" give "runs/bay.2dm".
  return trimmed(run.files.flow_path) + name;
}

// BATHYMETRY_DATASET: a file word, which is not read (the bathymetry is
// always read from the grid file; the set-up says so when it names another
// file), and the dataset path.
void bathymetry_dataset_card(diag_state& d, const card_stream& cards, std::string& file_word, std::string& path) {
  free_input in(cards.line());
  in.start_read();
  std::string key, file, dataset;
  // The whole card line is read again, so the keyword comes off first. Each item is read only
  // while the ones before it succeeded, so status keeps the first failure and the message below
  // can tell a bad value from a missing one.
  int status = in.item(key);
  if (status == read_ok) status = in.item(file, keyword_length);
  if (status == read_ok) status = in.item(dataset);
  if (status != read_ok) {
    diag_error(d, "Invalid Card Specification: ", cards.line(),
               status == read_bad ? "  Invalid Card Value" : "  Missing Card Value");
  }
  file_word = file;
  path = dataset;
}

}  // namespace

void grid_default(model_run& run) {
  grid_settings& s = run.grid;
  s.grid_type = grid_cartesian;
  s.telescoping_named = false;
  s.grid_angle = 0.0f;
  s.x_origin = 0.0f;
  s.y_origin = 0.0f;
  s.avg_lat = 0.0f;
  s.grid_mod_number = 0;
  s.cell_lat_path.clear();
  s.cell_lon_path.clear();
  s.cell_lon_file.clear();
  s.depth_dataset_file.clear();
  init_projection(s.grid_proj);
  s.face_opposite.resize(4);
  s.face_sign.resize(4);
  // This array counts from 0 and the faces from 1, so face 3 takes sign[2], which is -1. Faces 1
  // and 2 look towards rising row and column, faces 3 and 4 towards falling ones.
  const real sign[4] = {1.0f, 1.0f, -1.0f, -1.0f};
  for (int c = 1; c <= 4; ++c) {
    s.face_opposite(c) = opposite_face(c);
    s.face_sign(c) = sign[c - 1];
  }

  grid_geometry& g = run.geometry;
  g.ncellsfull = 0;
  g.ncells = 0;
  g.ncellsD = 0;
  g.nnodes = 0;
  g.ncellsimple = 0;
  g.ncelljoint = 0;
  g.ncellpoly = 0;
  g.nfacemax = 4;
  g.ncellmax = 4;
  g.nfaceaxis = 2;
  g.grid_proj_text = {};
}

bool grid_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  grid_settings& s = run.grid;
  diag_state& d = run.diag;
  const auto is = [&](const char* name) { return keyword == name; };

  if (is("GRID_MODIFICATION_NUMBER")) {
    card_integer(d, cards, s.grid_mod_number);
  } else if (is("GRID_FILE")) {
    std::string name;
    card_word(d, cards, name);
    run.files.grid_file = beside_card_file(run, name);
    // Only the first three letters of the extension count, in either case, so .2DM and .2dmx both
    // make the grid a mesh.
    if (lower_case(split_path(run.files.grid_file).extension).compare(0, 3, "2dm") == 0) s.grid_type = grid_mesh;
  } else if (is("TELESCOPING") || is("TELESCOPING_FILE")) {
    std::string name;
    card_word(d, cards, name);
    run.files.telescoping_file = beside_card_file(run, name);
    // Naming the file only sets this flag; the grid type is not changed here.
    s.telescoping_named = true;
  } else if (is("BATHYMETRY_DATASET")) {
    std::string file;
    bathymetry_dataset_card(d, cards, file, s.depth_dataset_path);
    s.depth_dataset_file = beside_card_file(run, file);
  } else if (is("GRID_CELL_TYPES")) {
    card_word(d, cards, s.cell_types_path);
  } else if (is("GRID_ANGLE")) {
    real angle = 0.0f;
    card_scalar(d, cards, "deg", "deg", angle);
    // A card value of 30 is kept as 330. A card value of 0 is kept as 360, while a run without the
    // card keeps the 0 of grid_default.
    s.grid_angle = 360.0f - angle;
  } else if (is("GRID_ORIGIN_X")) {
    card_scalar(d, cards, "m", "m", s.x_origin);
  } else if (is("GRID_ORIGIN_Y")) {
    card_scalar(d, cards, "m", "m", s.y_origin);
  } else if (is("CELL_LATITUDES")) {
    card_dataset(d, cards, run.files.params_file, run.files.flow_path, s.cell_lat_file, s.cell_lat_path);
  } else if (is("CELL_LONGITUDES")) {
    card_dataset(d, cards, run.files.params_file, run.files.flow_path, s.cell_lon_file, s.cell_lon_path);
  } else if (is("AVERAGE_LATITUDE") || is("LATITUDE_AVERAGE")) {
    card_scalar(d, cards, "deg", "deg", s.avg_lat);
  } else if (is("AVERAGE_LONGITUDE")) {
    // Accepted for older card files; the grid has no use for it.
  } else if (is("HORIZONTAL_PROJECTION_BEGIN") || is("HORIZ_PROJ_BEGIN")) {
    // The block reader gets the card stream itself, as it has to take the lines that follow up to
    // the end card. The inner cards, such as DATUM and UNITS, therefore have no branch in this
    // chain.
    proj_horiz_block(d, cards, s.grid_proj);
  } else if (is("VERTICAL_PROJECTION_BEGIN") || is("VERT_PROJ_BEGIN")) {
    proj_vert_block(d, cards, s.grid_proj);
  } else {
    return false;
  }
  return true;
}

void grid_print(model_run& run) {
  const grid_settings& s = run.grid;
  const grid_geometry& g = run.geometry;
  const proj_record& p = s.grid_proj;
  const bool structured = s.grid_type == grid_cartesian || s.grid_type == grid_telescoping;
  // A telescoping grid is read from its own file alone: that is its grid
  // file, whatever GRID_FILE says or defaults to.
  const path_parts file =
      split_path(s.grid_type == grid_telescoping ? run.files.telescoping_file : run.files.grid_file);

  message_lines out;
  out.push_back("");
  out.push_back("Grid ");
  out.push_back("  Grid File:                   " + std::string(" ") + trimmed(file.name) + "." + file.extension);
  if (structured) {
    // A telescoping grid reads its depths from its own file.
    if (s.grid_type == grid_cartesian) {
      out.push_back("  Depth Dataset:               " + std::string(" ") + trimmed(s.depth_dataset_path));
    }
    out.push_back("  Orientation:                 " + ff::F_or_ES(s.grid_angle, 8, 3) + " deg");
    out.push_back("  x-Origin:                    " + ff::F_or_ES(s.x_origin, 13, 3) + " m");
    out.push_back("  y-Origin:                    " + ff::F_or_ES(s.y_origin, 13, 3) + " m");
  }
  out.push_back("  Average Latitude:            " + ff::F_or_ES(s.avg_lat, 6, 2) + " deg");
  // ncellsD counts the ghost cells too: two active cells side by side in a Cartesian grid have
  // three open faces each, which gives 8 in total and 2 active.
  out.push_back("  Total cells:                 " + ff::I(g.ncellsD, 7));
  out.push_back("  Active cells:                " + ff::I(g.ncells, 7));
  if (s.grid_type == grid_telescoping) {
    out.push_back("  Telescoping:                  ON");
    out.push_back("  Regular cells:              " + ff::I(g.ncellsimple, 7));
    out.push_back("  Joint cells:                " + ff::I(g.ncelljoint, 7));
  } else {
    out.push_back("  Telescoping:                  OFF");
  }
  out.push_back("  Horizontal Projection");
  out.push_back("    Coordinate System:          " + hsystem_name(p.hsystem));
  // A local system is tied to no datum or zone, so only its name and units are printed.
  if (p.hsystem != proj_code::local_system) {
    out.push_back("    Datum:                      " + hdatum_name(p.hdatum));
    out.push_back("    Zone:                       " + ff::I(p.hzone, 4));
  }
  out.push_back("    Units:                      " + hunits_name(p.hunits));
  diag_write_block(run.diag, out);
}

}  // namespace xur
