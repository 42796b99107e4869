#pragma once
// The names of the sediment settings' method codes and of the bed-layer
// records' methods, as the cards read them and the summary prints them.
// The codes themselves, with the enums that name them, stand beside the
// records (transport/sed_params.h, transport/sed_tables.h).

#include <string>

namespace xur {

// Name tables: entry i is the name of code i + (first code). The cards
// compare option words with them and the summary prints them, blank-padded
// to the width given.
struct name_table {
  const char* const* names;
  int count;
  int first_code;
  int width;
};

extern const name_table transport_model_names;      // 30, codes 1..5
extern const name_table transport_formula_names;    // 10, codes 1..5
extern const name_table conc_profile_names;         // 20, codes 1..4
extern const name_table hiding_formula_names;       // 30, codes 0..5
extern const name_table bedslope_names;             // 20, codes 0..3
extern const name_table adapt_total_names;          // 32, codes 1..6
extern const name_table adapt_bed_names;            // 32, codes 1..5
extern const name_table adapt_suspended_names;      // 32, codes 1..8

// The name of a code, blank-padded to the table's width; blank for a code
// outside the table.
std::string code_name(const name_table& table, int code);

extern const name_table thickness_method_names;    // 32, codes 0..3
extern const name_table composition_method_names;  // 32, codes 0..6

}  // namespace xur
