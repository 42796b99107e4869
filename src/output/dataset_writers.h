#pragma once
// The one way a flow-model result enters a model data file: each call
// appends one time step of one scalar or vector dataset to one file.
//
// Values come per active cell (arrays of ncellsD values, in the grid's own
// frame for vectors) and go to the file in the grid file's layout: one value
// per grid-file cell on Cartesian and telescoping grids (-999.0 on inactive
// cells), one per mesh node on unstructured meshes (interpolated from the
// cells around the node). A vector is stored as (x, y) pairs.
//
// all_cells == 1 writes every active cell; any other value only the wet
// ones, dry cells holding -999.0 (on meshes: the mean over the wet cells
// around each node, -999.0 where none is left). On a mesh a node that
// stands dry (numerics/interpolation.h, dry_node_flags: its level at or
// under its own bed) is -999.0 in every dataset of wet cells only, and in
// one of every cell written with all_cells == 2 (node_all_cells_dry_null:
// a hot start's level and current); elsewhere 2 writes every cell as 1.
//
// The dataset lies at `path` + `name` (trailing blanks of both removed);
// its first call creates it with the units, the time unit "Hours", the
// run's reference Julian date, the null value -999.0 as its "nullvalue"
// property and the run's compression setting. Later calls only append, and
// change no attribute. The file is opened and closed at every call, and is
// created when missing. A file that cannot be opened as a model data file
// is left as it is and stops the run, as does any failed write or close.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

void write_scalar_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& values, const std::string& units, real time_hours, int all_cells);
void write_vector_dataset(model_run& run, const std::string& file, const std::string& path, const std::string& name,
                          const array1<real>& x, const array1<real>& y, const std::string& units, real time_hours,
                          int all_cells);

// A mesh's cells as they are, without interpolation to the nodes: one
// value (or (x, y) pair) per active cell 1..ncells, in the order of the
// mesh's elements, dry cells with what they hold. Otherwise as above. A hot
// start keeps them beside its node datasets, so that a run continues from
// exactly the state it left.
void write_scalar_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& values, const std::string& units,
                               real time_hours);
void write_vector_cell_dataset(model_run& run, const std::string& file, const std::string& path,
                               const std::string& name, const array1<real>& x, const array1<real>& y,
                               const std::string& units, real time_hours);

// The same datasets appended to their file in one open of it, as a file
// written whole at one time (a hot start) is. write() calls `fill`, which
// adds them in the file's order with their own units, each converted and
// appended (with room set aside for it) as the next is added, so that
// only one is held at a time. `created` is told the name each dataset was given by its caller
// (label) as the write makes it in the file. property() writes a property
// on a group of the file within the same open. A file the batch creates
// is one written whole at one time (nlCreateFile: small indexes, and each
// dataset's records out of HDF5's memory once it is written); its
// datasets and values are as above. Failures stop the
// run as above.
class dataset_batch {
 public:
  dataset_batch(model_run& run, const std::string& file, real time_hours);
  ~dataset_batch();
  dataset_batch(const dataset_batch&) = delete;
  dataset_batch& operator=(const dataset_batch&) = delete;

  void scalar(const std::string& path, const std::string& name, const array1<real>& values, const std::string& units,
              int all_cells);
  void vector(const std::string& path, const std::string& name, const array1<real>& x, const array1<real>& y,
              const std::string& units, int all_cells);
  void scalar_cells(const std::string& path, const std::string& name, const array1<real>& values,
                    const std::string& units);
  void vector_cells(const std::string& path, const std::string& name, const array1<real>& x, const array1<real>& y,
                    const std::string& units);
  // Values that are no field of the grid file's locations (fields of every
  // cell 1..ncellsD with the ghost cells, of the points of the wave grid,
  // the faces of every cell): a scalar dataset of as many values as given,
  // as they stand. `make` makes them straight into the batch's own buffer
  // (given empty, with the room of the datasets before it) once the dataset
  // before is written, since such a piece may be the largest of the file
  // and a buffer of the caller's would stand beside the batch's. Values
  // `make` leaves empty write nothing: false.
  bool values(const std::string& path, const std::string& name,
              const std::function<void(std::vector<real>&)>& make, const std::string& units);
  // The name the caller gives the dataset last added (for `created`).
  void label(const std::string& name);
  // A property of numbers on the group at `path` of the file (a dataset's
  // group added before it, or a plain group, which gets its property group
  // with its first property). False when it could not be written.
  bool property(const std::string& path, const char* name, std::vector<double> values);
  void write(const std::function<void(dataset_batch&)>& fill,
             const std::function<void(const std::string&)>& created = {});

 private:
  struct open_file;
  // Takes the dataset that `convert` makes, converted and held until the
  // next is added.
  // Values `convert` leaves empty are not held when `drop_empty`; false then.
  bool add(const std::string& path, bool scalar, const std::function<void(array1<real>&)>& convert,
           const std::string& units, bool drop_empty = false);
  void append_held();
  model_run& run_;
  std::string file_;
  real time_;
  std::unique_ptr<open_file> open_;
};

}  // namespace xur
