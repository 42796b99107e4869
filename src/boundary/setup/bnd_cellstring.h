#pragma once
// The reader of Boundary ID files that resolves a boundary string into
// active cells and their open faces.

#include <string>

#include "boundary/setup/bnd_records.h"

namespace xur {

struct model_run;

// Resolves the string `id` of kind `string_kind` (1 cellstring, 2
// nodestring) named by bid_file and bid_path: one entry per open face of
// each listed cell, in list order (a cell open on two faces stands twice, one
// open on none is dropped). Replaces ncells, cells and faces.
void read_bnd_cellstring(model_run& run, const std::string& bid_file, const std::string& bid_path,
                         int string_kind, int id, int& ncells, attached<array1<int>>& cells,
                         attached<array1<int>>& faces);

}  // namespace xur
