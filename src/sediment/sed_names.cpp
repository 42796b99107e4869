// The name tables of the sediment settings and of the bed-layer records.

#include "sediment/sed_names.h"

namespace xur {

namespace {

// Position in each of these lists is the code less the table's first code, so a name inserted or
// moved in the middle renames the codes after it. New names belong at the end, together with their
// code.
constexpr const char* transport_models[] = {"NET", "A-D", "EXNER", "WATANABE", "LUND_ORVA"};
constexpr const char* transport_formulas[] = {"LUND-ORVA", "VAN_RIJN", "WATANABE", "SOULSBY", "WU"};
constexpr const char* conc_profiles[] = {"EXPONENTIAL", "ROUSE", "LUND-ORVA", "VAN_RIJN"};
constexpr const char* hiding_formulas[] = {"NONE", "EGIAZAROFF", "PARKER", "WU", "ASHIDA_MICHIUE", "HAYASHI"};
constexpr const char* bedslopes[] = {"NONE", "DEY", "BAILARD", "WU"};
constexpr const char* adapt_total[] = {"CONSTANT_LENGTH",           "CONSTANT_TIME",
                                       "SPATIAL_LENGTH",            "CONSTANT_EROS_DEPO_LENGTH",
                                       "MAX_BED_SUSP_LENGTH",       "WGHT_AVG_BED_SUSP_LENGTH"};
constexpr const char* adapt_bed[] = {"CONSTANT_LENGTH", "CONSTANT_TIME", "SPATIAL_LENGTH",
                                     "CONSTANT_EROS_DEPO_LENGTH", "DEPTH_DEPENDANT"};
constexpr const char* adapt_susp[] = {"CONSTANT_LENGTH",   "CONSTANT_TIME", "CONSTANT_ALPHA", "CONSTANT_EROS_DEPO_LENGTH",
                                      "ARMANINI_DISILVIO", "LIN",           "GALLAPPATTI",    "XBEACH"};
constexpr const char* thickness_methods[] = {"NONE", "CONSTANT", "LAYER_THICKNESS", "LAYER_DATASET"};
constexpr const char* composition_methods[] = {"NONE",        "D50_SIGMA",          "D16_D50_D84",
                                               "D35_D50_D90", "SIZE_CLASS_FRACTIONS", "FRACTIONS_DATASET",
                                               "PERCENTILES"};

// The entry count is deduced from the array's type, so it follows a list when a name is added. The
// table holds just a pointer to the list, which works because the lists have static storage.
template <std::size_t N>
constexpr name_table table(const char* const (&names)[N], int first_code, int width) {
  return name_table{names, static_cast<int>(N), first_code, width};
}

}  // namespace

// Lists that open with NONE start at code 0, the others at 1. The values are constant expressions,
// so the tables are ready before any dynamic initialisation in other sources.
const name_table transport_model_names = table(transport_models, 1, 30);
const name_table transport_formula_names = table(transport_formulas, 1, 10);
const name_table conc_profile_names = table(conc_profiles, 1, 20);
const name_table hiding_formula_names = table(hiding_formulas, 0, 30);
const name_table bedslope_names = table(bedslopes, 0, 20);
const name_table adapt_total_names = table(adapt_total, 1, 32);
const name_table adapt_bed_names = table(adapt_bed, 1, 32);
const name_table adapt_suspended_names = table(adapt_susp, 1, 32);
const name_table thickness_method_names = table(thickness_methods, 0, 32);
const name_table composition_method_names = table(composition_methods, 0, 32);

std::string code_name(const name_table& t, int code) {
  std::string name;
  // Code 3 with first code 1 gives index 2, EXNER among the transport models; with first code 0 it
  // gives index 3, WU among the bed slopes.
  const int i = code - t.first_code;
  if (i >= 0 && i < t.count) name = t.names[i];
  // Resizing pads a short name with blanks but would also cut one longer than the width.
  name.resize(static_cast<std::size_t>(t.width), ' ');
  return name;
}

}  // namespace xur
