// Stand-ins for the ASCII and Tecplot writers until they land: each writes
// nothing.

#include "output/ascii_sets.h"
#include "output/tecplot_files.h"

namespace xur {

void write_super_file(model_run&, const std::string&) {}
void write_scatter_file(model_run&, const std::string&, const std::string&) {}
void write_ascii_scalar_dataset(model_run&, const std::string&, const std::string&, const std::string&,
                                const array1<real>&) {}
void out_super_ascii(model_run&, bool&) {}
void write_tecplot(model_run&) {}
void tecplot_open_history(model_run&) {}
void tecplot_write_zone(model_run&) {}

}  // namespace xur
