#pragma once
// The files the run reads, gathered from every module's records once the
// cards are read, so that no output of the run can remove or replace one.

namespace xur {

struct model_run;

// Fills run.files.inputs: the card file, the grid, the initial condition,
// boundary, parent simulation, tidal database and atlas, structure,
// friction, sediment, salinity and meteorological files the cards name,
// each with its card. Then stops the
// run when the hot start output, a listing of the grid or a nested
// boundary's echo file is one of them. The hot start output may be the initial condition file: a run that
// starts from Hot_Start.h5 and saves its state there again is the usual
// chain of hot starts, and the old file has been read whole before a
// complete new one is renamed over it.
void list_run_inputs(model_run& run);

}  // namespace xur
