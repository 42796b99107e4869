#pragma once
// Stand-ins for the grid readers and geometry until they land: they leave
// the record as the defaults set it (no cells).

namespace xur {

struct model_run;

void read_grid_nolu(model_run& run);
void read_telescoping(model_run& run);
void read_2dm(model_run& run);
void geometry_cartesian(model_run& run);
void geometry_unstructured(model_run& run);

}  // namespace xur
