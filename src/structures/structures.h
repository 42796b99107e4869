#pragma once
// What the flow model calls of the hydraulic structures in its own steps.
//
// Behind this header: gate_opening.cpp, structure_checks.cpp, structure_discharge.cpp, structure_effects.cpp,
// structure_flow_report.cpp, structure_momentum.cpp, structure_pcorr.cpp, structure_transport.cpp.

#include "frame/array.h"
#include "frame/real.h"

namespace xur {

struct model_run;

// Adds the water levels p / 9.81 of the cells across the faces of `cell`
// whose direction code is `dir` (dry cells included) to `sum`, and their
// number to `count`.
void side_levels(const model_run& run, int cell, int dir, real& sum, int& count);

// Opens or closes every tide gate for the current time and sets the wet
// flag of the gate cells.
void tide_gate_schedule(model_run& run);

// Copies `source` into `destination` at the cells of the tide gates, weirs
// and culverts and at their neighbours.
void struct_copy_cells(model_run& run, const array1<int>& source, array1<int>& destination);

// For every tide gate and each of its cells, hbot(cell) := max(hbot(cell),
// the gate's bottom elevation): the bed beneath a gate cannot erode through
// its sill. Called once by the sediment initialisation, after the
// hard-bottom set-up, also when the hard bottom is off.
void struct_hardbottom(model_run& run);

// No bed change at tide-gate and weir cells; at rubble-mound cells the bed
// changes through the pores only (dzb and dzbk over the porosity).
void struct_zero_sed(model_run& run);
// Adds the exchange of size class k through method-1 tide gates and weirs
// and through culverts to the assembled sediment equation (acoef, su, sp).
void struct_scalar_terms(model_run& run, int k);
// Adds the salt carried through method-1 tide gates and weirs and through
// culverts to the salinity equation (acoef, sal_src, sp).
void struct_salinity_terms(model_run& run);
// Sets the face eddy viscosity visk to 0 at every face of every
// rubble-mound cell, seen from either side.
void rubble_zero_faces(model_run& run);

// Stops the run at the first discharge of a gate, weir or culvert that is
// not a number, naming the structure, its cell and its cards; called once
// per step, after the outer iterations.
void struct_check_discharges(model_run& run);
// A continued run: stops at a discharge the hot start carries that is
// beyond ten times what the structure's own laws give at the grid's
// greatest head, naming the file, the property, the structure and the
// value. Called once the carried state is taken over.
void struct_check_carried(model_run& run);

// Writes the flow of every gate and weir to its flow file and the flow of
// every culvert as a message, after the outer iterations of a step.
void culvert_report(model_run& run);
// A continued run's first lines of the gates' and weirs' flow files: the
// flow at the join, where the folder's file lacks it (a continuation in a
// fresh folder), as the run it continues wrote it after the step that ended
// there, from the discharges and fluxes the hot start carries.
void structure_flow_join(model_run& run);
// Closes the flow files of the gates and weirs at the end of the run.
void structure_flow_files_close(model_run& run);

// For the open cells of tide gates and weirs of the first method, doubles
// one velocity component of the structure's two side cells.
void struct_vel_double(model_run& run);

// Adds the tide-gate, weir, culvert and rubble-mound terms to the U and V
// momentum equations; the last of the boundary momentum terms.
void struct_momentum(model_run& run);
// Adds the structure terms to the pressure-correction equation.
void struct_pcorr(model_run& run);
// The discharges of open method-1 tide gates, method-1 weirs and culverts,
// with their derivatives, from the water levels on their two sides.
void struct_face_flux(model_run& run);

}  // namespace xur
