#pragma once
// The sediment's part of a hot start. When the initial condition file
// holds no sediment concentrations, the start is the equilibrium one: with
// the flow and bed just read, the hiding factors and the transport capacity
// are brought up to date and each class starts at its capacity,
//   Ctk = Ctk* = pbk(top layer) Ct*P.
// The driver calls it after the flow's hot start is complete.

namespace xur {

struct model_run;

void sed_hotstart_complete(model_run& run);

}  // namespace xur
