#pragma once
// The whole state of a cell whose equation could not be solved, so that a
// modeller can see why it went wrong: a header (the failing equation, the
// iteration, the cell and its position), the flow values of the cell and
// its neighbours, the sediment values when the sediment equation failed and
// the wave fields when the run has them. Each block goes to the console and
// then to the diagnostic file. The dump does not stop the run.

namespace xur {

struct model_run;

// cell is an active cell number; equation is an equation_code (the
// solver's own numbering of its equations). Any other equation code writes the header
// without an equation line. The diagnostic file is closed afterwards even
// when a caller holds it; the holder's later lines still reach the file.
void diag_dump_cell(model_run& run, int cell, int equation);

}  // namespace xur
