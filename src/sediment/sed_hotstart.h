#pragma once
// The sediment's part of a hot start, in two steps.
//
// The bed (several classes): from what the hot start reader left in the
// hot start's bed_read, a composition fitted where the file gave
// percentiles instead of fractions (a log-normal, in millimetres, the top
// layer's fit in every layer), a total concentration spread over the top
// layer's fractions,
//   Ctk = Ctk* = pbk(top layer) Ct,
// the log class limits, d50, d90 and the percentiles that output writes,
// and the previous level of the concentrations, top layer and layers. The
// driver calls it right after the file is read, before the flow's hot
// start completion stores the previous time levels.
//
// The concentrations: when the initial condition file holds none, the
// start is the equilibrium one: with the flow and bed just read, the
// hiding factors and the transport capacity are brought up to date and
// each class starts at its capacity,
//   Ctk = Ctk* = pbk(top layer) Ct*P.
// Either way the totals over the classes that the output reads are formed
// from them, so that the first record of the run holds what it starts
// from. The driver calls it after the flow's hot start is complete.
//
// Behind this header: sed_hotstart.cpp.

namespace xur {

struct model_run;

void sed_hotstart_bed(model_run& run);
void sed_hotstart_complete(model_run& run);

}  // namespace xur
