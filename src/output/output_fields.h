#pragma once
// The solution fields of the output groups, spelt out once for both of the
// formats that write them: the model data files (out_global_datasets) and
// the ASCII dataset files of the super-file package (out_super_ascii). A
// group's routine computes each of its fields and hands it to the format's
// writer with both its names. The ASCII files write fewer fields than the
// data files and no units: a field without an ASCII name is passed over
// there, and the groups of bed composition, size fractions and friction
// write no ASCII file at all.
//
// The work arrays hold ncellsD values. A derived field is computed over
// every cell the ASCII files may write (ghost cells included); the data
// files write active cells only, so the ghost values never reach them.

#include <array>
#include <string>

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Which cells a data file dataset writes.
constexpr int cells_wet = 0;  // dry cells written as -999.0
constexpr int cells_all = 1;  // every active cell

// One field with its names in both formats.
struct output_field {
  std::string name;                  // the data files' dataset name
  const char* units;                 // in the data files
  int cells;                         // cells_wet or cells_all
  const char* display = nullptr;     // the ASCII file's NAME line; null: data files only
  const char* short_name = nullptr;  // in the ASCII file's name
};

// The writer of one format, with the work arrays of one call.
class field_writer {
 public:
  explicit field_writer(model_run& r);
  field_writer(const field_writer&) = delete;
  field_writer& operator=(const field_writer&) = delete;
  virtual ~field_writer() = default;

  // True when the format writes the field.
  virtual bool takes(const output_field& f) const = 0;
  // A field the run keeps only in some configurations: true when the run
  // made it for every cell the format reads.
  virtual bool made(const array1<real>& a) const = 0;
  // One time step of the field; a field the format does not take is passed over.
  virtual void scalar(const output_field& f, const array1<real>& values) = 0;
  virtual void vector(const output_field& f, const array1<real>& x, const array1<real>& y) = 0;

  model_run& run;
  array1<real> wx, wy, ws;
};

// An output group: its number, the routine that writes its fields, whether
// the ASCII files write it and whether its first field is preceded by the
// banner of the output step.
struct output_group_fields {
  int group;
  void (*write)(field_writer&);
  bool ascii;
  bool (*banner)(const field_writer&);
};

// Every group, in the order in which both formats test them.
extern const std::array<output_group_fields, 11> output_group_table;

}  // namespace xur
