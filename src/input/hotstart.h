#pragma once
// Initial condition and hot start: the module's defaults, cards and
// summary, and the hot start writer that saves the flow (and sediment and
// salinity) state in a model data file during the run.
//
// Behind this header: hotstart_cards.cpp, hotstart_reader.cpp, hotstart_stats.cpp, hotstart_writer.cpp,
// carried_state.cpp (what a continued run carries: carried_state.h).

#include <string>
#include <vector>

#include "input/carried_state.h"

namespace xur {

struct model_run;
class card_stream;

void hotstart_default(model_run& run);
// Claims the initial condition and hot start cards.
bool hotstart_cards(model_run& run, card_stream& cards, const std::string& keyword);
// After the card loop: the initial condition time of an
// INITIAL_CONDITION_DATE_TIME card, against the start date wherever that
// card stands. Without a start date the run stops.
void hotstart_cards_done(model_run& run);
void hotstart_print(model_run& run);

// Called by the time loop after the flow, sediment and salinity steps while
// hot start output is on. At the first step that reaches the single hot
// start time, or the next multiple of the interval, within a third of a
// step, writes the hot start file: into a temporary file beside it that
// replaces the old file only once complete.
void hotstart_write(model_run& run);
// The same file at the current time, without the time test or the message.
void hotstart_write_now(model_run& run);
// A run that starts from the file its hot start output replaces says so
// once, at start-up, with the model time of the first replacement.
void hotstart_announce_chain(model_run& run);

// A run that starts from a file: reads the initial condition file, a model
// data file through read_hotstart (the extension "h5", in any case) or an
// ASCII dataset file. A missing file stops the run, and so does a file that
// gives neither a water level (or pressure) nor a velocity.
void read_initial_cond(model_run& run);
// The state saved in a model data file (the last step of each dataset) and
// the last output time of the run being continued, in stages: the file's
// objects opened once (a damaged one stops the run, naming the file and
// the object), the level, pressure, current, wet flags and face fluxes,
// the carried state, the sediment and bed, the salinity. The file is only
// read: the sediment bed of several classes stands as read in the hot
// start's bed_read until the sediment module completes it
// (sed_hotstart_bed).
void read_hotstart(model_run& run);

// The last record of the dataset `name` at the group path `group` of the
// initial condition file, into `x` (and `y`, for a vector): on a mesh the
// cells' own values, under the name in the group "Cells/" below the group
// path, where the file holds them; else the dataset at the group path
// itself (a mesh's node values, which the cells take as means). A dataset
// the file lacks is not found; one that it holds and that cannot be read
// stops the run.
struct hotstart_record {
  int ntimes = 0;           // the dataset's records
  real time = -999.0f;      // the last record's time (h); -999 where it could not be read
  bool found = false;
  bool from_cells = false;  // read from a mesh's cells' own values
};
hotstart_record read_hotstart_record(model_run& run, const std::string& group, const std::string& name,
                                     array1<real>& x, array1<real>* y = nullptr);
// The start time of a run from a file (the initial condition time, else
// the last output time, else 0) and the statistics it carries on. What the
// other modules make of the state read (the flow's wet and dry cells, the
// boundaries' and salinity's start values, equilibrium sediment
// concentrations) each module does itself, in the driver's start-up order.
void hotstart_init(model_run& run);

// The statistics that a hot start carries on, pieces of the carried-state
// table: for every group whose window is open, its raw accumulators
// (<Group>_Statistics: each over the cells 1..ncells, one after the other)
// and its window (<Group>_Statistics_Window: sample count, start, end and
// interval in seconds).
std::vector<carried_piece> stat_carried_pieces();
// A file written before the statistics joined the table holds them under
// "Statistics/<group>/": read into the table's pieces where the file holds
// no pieces of the group.
void stat_read_legacy_state(model_run& run);
// A continued run, once the start time is known: a group whose window ended
// before it is switched off; one whose window began before it goes on from
// the samples the hot start carries when they serve its window (the same
// start and interval: a window lengthened or shortened between the runs
// goes on), the pieces being taken over with the flow's; else a window that
// the statistics file holds, written by the run before, is kept (the run
// says which and why), or the window starts from zero with a warning.
void stat_read_hotstart(model_run& run);

// The property of a kept factors' diagonal dataset that holds their state
// (see carried_state.cpp).
inline constexpr const char* factor_state_property = "Factor_State";

// A property of `count = values.size()` doubles named `name` on the group
// at `path` of a model data file: written, or read into `values`. False
// when the file or group cannot be opened, or (reading) the property is
// missing, or the write or read fails. A group without properties gets its
// property group at the first write.
bool hotstart_group_property(const std::string& file, const std::string& path, const char* name,
                             std::vector<double>& values, bool write);

// On a mesh the hot start keeps, beside each dataset at the nodes, the
// cells' own values under the same name in the group "Cells/" below the
// datasets' group path (Datasets/Cells/Water_Elevation beside
// Datasets/Water_Elevation), and the reader takes them where it finds
// them: a node value is a mean, from which the cells cannot be recovered.
std::string hotstart_cells_path(const std::string& group_path);

// Whether `file` is a model data file holding the datasets that every hot
// start file holds (water pressure, water level, current).
bool holds_hot_start(const std::string& file, const std::string& group_path = "Datasets/");

}  // namespace xur
