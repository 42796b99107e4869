// Stand-ins for the structure routines still to be built: the copy of
// structure cells for the ponding step, the hard bottom beneath gates and
// the rubble mounds' faces; each does nothing yet.

#include "structures/structures.h"

namespace xur {

void struct_copy_cells(model_run&, const array1<int>&, array1<int>&) {}
// No gate raises the hard bottom yet.
void struct_hardbottom(model_run&) {}
// No structure changes the bed or passes sediment yet.
void struct_zero_sed(model_run&) {}
void struct_scalar_terms(model_run&, int) {}
// No gate passes salinity yet.
void struct_salinity_terms(model_run&) {}
// No rubble mound shuts its faces yet.
void rubble_zero_faces(model_run&) {}
// No culvert carries flow and no gate or weir doubles a velocity yet.
void culvert_report(model_run&) {}
void struct_vel_double(model_run&) {}
// No structure acts on the momentum or pressure-correction equations or
// sets a face flux yet.
void struct_momentum(model_run&) {}
void struct_pcorr(model_run&) {}
void struct_face_flux(model_run&) {}

}  // namespace xur
