// Size classes and bed layers: the two blocks and the cards that describe
// all classes or all layers at once. Every change of the class or layer
// count resizes its table at once, so the tables always hold nsed and
// nlayers records.

#include "sediment/sed_blocks.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag.h"
#include "frame/fortran_format.h"
#include "frame/free_format.h"
#include "frame/text.h"
#include "run/model_run.h"
#include "sediment/sed_card_forms.h"
#include "sediment/sed_card_table.h"
#include "sediment/sed_names.h"
#include "sediment/sed_table_grow.h"

namespace xur {

namespace {

struct block_card : sed_card_line {
  model_run& run;
  sed_params& s;
  sed_class_table& classes;
  sed_layer_table& layers;
};

block_card make_card(model_run& run, card_stream& cards) {
  return block_card{{cards, run.diag}, run, run.sediment.settings, run.sediment.class_table, run.sediment.layer_table};
}

// Far more classes or layers than any bed holds: a count beyond it is a
// fault of the card, not a table to be made.
constexpr int max_table_records = 10000;

void set_nsed(block_card& c, int n) {
  if (n > max_table_records) sed_bad_card(c.d, c.cards, "  Invalid Card Value");
  c.s.nsed = n;
  sed_class_grow(c.run);
}

void set_nlayers(block_card& c, int n) {
  if (n > max_table_records) sed_bad_card(c.d, c.cards, "  Invalid Card Value");
  c.s.nlayers = n;
  sed_layer_grow(c.run);
}

// A count read from a card that a table is sized by.
int checked_count(block_card& c, int value, int min_value) {
  if (value < min_value) sed_bad_card(c.d, c.cards, "  Invalid Card Value");
  return value;
}

[[noreturn]] void class_count_error(block_card& c) {
  diag_error(c.d, "Number of sediment classes is defined incorrectly", "  Check card: SEDIMENT_SIZE_CLASS_DIAMETER");
}

// A dataset card with the grid file as default file and the flow path as
// prefix of a file that does not exist as written.
void dataset(block_card& c, std::string& file, std::string& path) {
  card_dataset(c.d, c.cards, c.run.files.grid_file, c.run.files.flow_path, file, path);
}

void give_percentile(sed_layer_record& layer, int slot, const std::string& file, const std::string& path) {
  pct_slot& p = layer.pct_slots[static_cast<std::size_t>(slot - 1)];
  p.pct_file = file;
  p.pct_path = path;
  p.pct_given = true;
}

// The percentile of a dataset card for every layer: the dataset goes to
// the percentile's slot of every layer (one layer is made when there is
// none).
void all_layers_percentile(block_card& c, const std::string& digits, const std::string& file,
                           const std::string& path) {
  const int slot = percentile_slot_of(c.d, c.cards, c.s, digits);
  set_nlayers(c, std::max(c.s.nlayers, 1));
  for (sed_layer_record& layer : c.layers) give_percentile(layer, slot, file, path);
}

// Reads the lines of a block through the walk of a card block, handing each
// keyword line to `on_line`; a keyword the block does not know stops the
// run, as does a card file that ends inside the block.
void read_block(block_card& c, const char* begin_card, const char* end_card,
                const std::function<bool(const std::string& keyword)>& on_line) {
  card_block block;
  block.begin = begin_card;
  block.ends = {end_card};
  block.keywords = table_of(sed_card_table);
  block.within = begin_card;
  walk_card_block(c.d, c.cards, block,
                  [&](const std::string& keyword) { return on_line(keyword) ? block_line::taken : block_line::unknown; });
}

// Stops the run on a line of a block whose keyword the block does not know:
// a line passed over would drop what the user meant, a misspelt end line
// the rest of the card file.
[[noreturn]] void unknown_block_keyword(block_card& c, const std::string& keyword, const char* begin_card) {
  card_unknown_keyword(c.d, c.cards, keyword, begin_card, block_keywords(table_of(sed_card_table), begin_card));
}

// An option word that names none of the block card's options: the lines
// that say so (the word among them), then its place and the options, the
// nearest to it first.
[[noreturn]] void unknown_option(block_card& c, message_lines lines, const std::string& word,
                                 const std::vector<std::string_view>& options) {
  card_unknown_option(c.d, c.cards, std::move(lines), word, options);
}

// The names of the bed composition methods a card may give.
std::vector<std::string_view> composition_methods() {
  std::vector<std::string_view> methods;
  for (int k = 1; k < composition_method_names.count; ++k) methods.emplace_back(composition_method_names.names[k]);
  return methods;
}

// ---- Size-class block -------------------------------------------------------

using class_handler = void (*)(block_card&, sed_class_record&);

// The formulas a class card may name, for the message on any other word.
const std::vector<std::string_view> formula_names = {"SOULSBY", "WU"};

// A word for a formula ("SO" SOULSBY, "WU" WU) or else a number with unit.
// Returns the formula's method, or 0 when the card gave a number.
int formula_word(block_card& c, int soulsby, int wu) {
  const std::string w = c.word();
  if (same_start(w, "SO", 2)) return soulsby;
  if (same_start(w, "WU", 2)) return wu;
  return 0;
}

const std::unordered_map<std::string, class_handler>& class_block_table() {
  static const std::unordered_map<std::string, class_handler> table = [] {
    std::unordered_map<std::string, class_handler> t;
    auto add = [&t](std::initializer_list<const char*> keys, class_handler h) {
      for (const char* k : keys) t.emplace(k, h);
    };
    add({"NAME"}, [](block_card& c, sed_class_record& r) { card_word(c.d, c.cards, r.class_name, 100); });
    add({"DIAMETER", "CHARACTERISTIC_DIAMETER"}, [](block_card& c, sed_class_record& r) {
      r.diameter = c.scalar("mm", "mm");
      r.diameter_kind = diameter_characteristic;
    });
    add({"DIAMETER_LIMITS", "DIAMETER_BOUNDS"}, [](block_card& c, sed_class_record& r) {
      const std::vector<real> v = sed_numbers(c.d, c.cards, 2, "mm");
      r.lower_limit = v[0];
      r.upper_limit = v[1];
      r.diameter_kind = diameter_limits;
    });
    add({"COREY_SHAPE_FACTOR", "SHAPE_FACTOR", "SHAPE"}, [](block_card& c, sed_class_record& r) {
      r.corey = c.number();
      r.corey_given = true;
    });
    add({"FALL_VELOCITY"}, [](block_card& c, sed_class_record& r) {
      const int m = formula_word(c, fall_soulsby, fall_wu);
      if (m != 0) {
        r.fall_method = m;
        return;
      }
      r.fall_velocity = c.scalar("m/s", "m/s");
      r.fall_method = fall_given;
    });
    add({"FALL_VELOCITY_FORMULA"}, [](block_card& c, sed_class_record& r) {
      const int m = formula_word(c, fall_soulsby, fall_wu);
      if (m == 0) {
        const std::string w = c.word();
        unknown_option(c, {"Invalid Sediment Fall Velocity Formula", "  Unknown word: " + w}, w, formula_names);
      }
      r.fall_method = m;
    });
    add({"SHIELDS_PARAMETER", "SHIELDS", "CRITICAL_SHIELDS", "CRITICAL_SHIELDS_PARAMETER"},
        [](block_card& c, sed_class_record& r) {
          r.critical_shields = c.number();
          r.shear_method = shear_given_shields;
        });
    add({"CRITICAL_SHEAR_FORMULA", "CRITICAL_STRESS_FORMULA"}, [](block_card& c, sed_class_record& r) {
      const int m = formula_word(c, shear_soulsby, shear_wu);
      if (m == 0) {
        const std::string w = c.word();
        unknown_option(c, {"Invalid Sediment Critical Shear Stress Formula", "  Unknown word: " + w}, w, formula_names);
      }
      r.shear_method = m;
    });
    add({"CRITICAL_SHEAR_STRESS", "CRITICAL_STRESS", "CRITICAL_SHEAR"}, [](block_card& c, sed_class_record& r) {
      const int m = formula_word(c, shear_soulsby, shear_wu);
      if (m != 0) {
        r.shear_method = m;
        return;
      }
      r.critical_stress = c.scalar("Pa", "Pa");
      r.shear_method = shear_given_stress;
    });
    return t;
  }();
  return table;
}

// Sorts the class table by diameter, smallest first. The sort is stable:
// classes of equal diameter keep their block order, also when a smaller
// class is appended later (a swapping selection sort would exchange them).
void sort_classes(sed_class_table& classes) {
  std::stable_sort(classes.begin(), classes.end(),
                   [](const sed_class_record& a, const sed_class_record& b) { return a.diameter < b.diameter; });
}

// A class record that no card has described: made by a count of classes
// (SEDIMENT_SIZE_CLASS_NUMBER) before any card said what the classes are.
bool undescribed(const sed_class_record& r) {
  const sed_class_record blank;
  return r.class_name.empty() && r.diameter_kind == blank.diameter_kind && r.diameter == blank.diameter &&
         r.lower_limit == blank.lower_limit && r.upper_limit == blank.upper_limit &&
         r.fall_method == blank.fall_method && r.fall_velocity == blank.fall_velocity &&
         r.shear_method == blank.shear_method && r.critical_shields == blank.critical_shields &&
         r.critical_stress == blank.critical_stress && r.corey == blank.corey && r.corey_given == blank.corey_given;
}

// The record a size-class block describes. The count and the blocks may
// come in either order: classes counted before the blocks are described by
// them in turn (the undescribed sort first, so the first is the next),
// and a block beyond the count adds a class, as every block does after it.
int block_class(block_card& c) {
  for (int k = 1; k <= c.s.nsed; ++k) {
    if (undescribed(c.classes(k))) return k;
  }
  set_nsed(c, c.s.nsed + 1);
  return c.s.nsed;
}

// ---- Bed-layer block --------------------------------------------------------

// The fractions of a layer block: the count must be the number of classes;
// the fractions are normalised to sum 1.
void layer_fractions(block_card& c, sed_layer_record& layer, int n) {
  free_input in(c.cards.line());
  in.start_read();
  std::string key;
  int count = 0;
  int status = in.item(key);
  if (status == read_ok) status = in.item(count);
  if (status == read_ok && in.slash_ended()) status = read_end;
  if (status != read_ok) sed_bad_card(c.d, c.cards, status == read_bad ? "  Invalid Card Value" : "  Missing Card Value");
  if (count != c.s.nsed) {
    diag_error(c.d, "Number of sediment classes is defined incorrectly", "Check card: SEDIMENT_SIZE_CLASS_DIAMETER");
  }
  array1<real> f(c.s.nsed, 0.0f);
  double sum = 0.0;
  for (real& v : f) {
    status = in.item(v);
    if (status == read_ok && in.slash_ended()) status = read_end;
    if (status != read_ok) {
      diag_error(c.d, "Could not read sediment size class fractions ", ff::list() << " for bed layer " << n);
    }
    sum += v;
  }
  // Fractions take no unit word; a note may follow.
  card_unit_word(c.d, c.cards, in, "");
  // Fractions that sum to nothing cannot be normalised.
  if (!(sum > 0.0)) {
    diag_error(c.d, "Sediment size class fractions sum to zero", ff::list() << " for bed layer " << n);
  }
  for (real& v : f) v = static_cast<real>(v / sum);
  layer.class_fractions = std::move(f);
  layer.composition_method = composition_size_class_fractions;
}

bool is_one_of(const std::string& keyword, std::initializer_list<const char*> names) {
  for (const char* n : names) {
    if (keyword == n) return true;
  }
  return false;
}

// One line of a layer block; n is the layer the block writes (a layer
// number card changes it).
void layer_block_line(block_card& c, const std::string& keyword, int& n) {
  if (is_one_of(keyword, {"BED_LAYER_NUMBER", "LAYER_NUMBER", "BED_LAYER_ID", "LAYER", "LAYER_ID"})) {
    n = checked_count(c, c.integer(), 1);
    if (c.s.nlayers < n) set_nlayers(c, n);
    return;
  }
  sed_layer_record& layer = c.layers(n);
  if (is_one_of(keyword, {"INITIAL_THICKNESS_VALUE", "INITIAL_THICKNESS", "THICKNESS_VALUE", "THICKNESS",
                          "THICKNESS_CONSTANT"})) {
    layer.thickness = c.scalar("m", "m");
    layer.thickness_method = thickness_constant;
  } else if (is_one_of(keyword, {"INITIAL_THICKNESS_DATASET", "THICKNESS_DATASET"})) {
    sed_file_and_path(c.d, c.cards, layer.thickness_file, layer.thickness_path);
    layer.thickness_method = thickness_layer_dataset;
  } else if (is_one_of(keyword, {"BED_COMPOSITION_INPUT", "COMPOSITION_INPUT", "COMPOSITION"})) {
    const std::string word = c.word();
    const int m = match_start(word, composition_method_names, 3);
    if (m <= 0) unknown_option(c, {"Unknown bed composition input: " + word}, word, composition_methods());
    sed_layer_grow(c.run);
    c.layers(n).composition_method = m;
  } else if (is_one_of(keyword, {"SEDIMENT_STANDARD_DEVIATION", "GEOMETRIC_STANDARD_DEVIATION", "GEO_STD_DEV",
                                 "STANDARD_DEVIATION", "SIGMA"})) {
    layer.sigma = std::clamp(c.scalar("mm", "mm"), 1.1f, 10.0f);
  } else if (is_one_of(keyword, {"SEDIMENT_SIZE_CLASS_FRACTIONS", "SIZE_CLASS_FRACTIONS", "FRACTIONS"})) {
    layer_fractions(c, layer, n);
  } else if (is_percentile_keyword(keyword)) {
    std::string file, path;
    dataset(c, file, path);
    // A card that names no dataset would leave the layer without the
    // percentile the user gave it.
    if (trimmed(file).empty() || trimmed(path).empty()) {
      diag_error(c.d, "Could not read dataset card: " + keyword, card_line_place(c.cards),
                 "  It names no file and dataset path");
    }
    give_percentile(layer, percentile_slot_of(c.d, c.cards, c.s, keyword.substr(1, 2)), file, path);
  } else {
    unknown_block_keyword(c, keyword, "BED_LAYER_BEGIN");
  }
}

// ---- Cards for all classes and all layers -----------------------------------

using card_handler = void (*)(block_card&);

// One class and one layer with the given diameter (mm).
void one_grain_size(block_card& c, real diameter) {
  set_nsed(c, 1);
  set_nlayers(c, 1);
  c.s.single_size = true;
  c.classes(1).diameter = diameter;
}

void class_diameters(block_card& c, std::vector<real> d) {
  std::sort(d.begin(), d.end());
  set_nsed(c, static_cast<int>(d.size()));
  for (int k = 1; k <= c.s.nsed; ++k) {
    c.classes(k).diameter = d[static_cast<std::size_t>(k - 1)];
    c.classes(k).diameter_kind = diameter_characteristic;
  }
  c.s.single_size = false;
}

const std::unordered_map<std::string, card_handler>& all_cards_table() {
  static const std::unordered_map<std::string, card_handler> table = [] {
    std::unordered_map<std::string, card_handler> t;
    auto add = [&t](std::initializer_list<const char*> keys, card_handler h) {
      for (const char* k : keys) t.emplace(k, h);
    };
    add({"SEDIMENT_SIZE_CLASS_BEGIN"}, [](block_card& c) { sed_class_block(c.run, c.cards); });
    add({"BED_LAYER_BEGIN"}, [](block_card& c) { sed_layer_block(c.run, c.cards); });

    // Grain size and classes.
    add({"CONSTANT_GRAIN_SIZE"}, [](block_card& c) {
      one_grain_size(c, c.scalar("mm", "mm"));
      c.s.variable_d50 = false;
      c.s.constant_gs_given = true;
      c.s.gs_from_d50 = false;
    });
    add({"SEDIMENT_GRAIN_SIZE"}, [](block_card& c) {
      one_grain_size(c, c.scalar("mm", "mm"));
      c.s.variable_d50 = false;
    });
    add({"TRANSPORT_GRAIN_SIZE"}, [](block_card& c) {
      one_grain_size(c, c.scalar("mm", "mm"));
      c.s.variable_d50 = true;
      c.s.transport_gs_given = true;
      c.s.gs_from_d50 = false;
    });
    add({"SEDIMENT_FALL_VELOCITY_FORMULA", "SEDIMENT_FALL_VEL_FORM", "FALL_VELOCITY_FORMULA"}, [](block_card& c) {
      const int m = formula_word(c, fall_soulsby, fall_wu);
      if (m == 0) {
        const std::string w = c.word();
        unknown_option(c, {"Invalid Sediment Fall Velocity Formula", "  Unknown word: " + w}, w, formula_names);
      }
      for (sed_class_record& r : c.classes) r.fall_method = m;
    });
    add({"SEDIMENT_FALL_VELOCITY"}, [](block_card& c) {
      const real v = c.scalar("m/s", "m/s");
      if (c.s.nsed >= 2) diag_error(c.d, "Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes");
      set_nlayers(c, 1);
      set_nsed(c, 1);
      c.classes(1).fall_velocity = v;
      c.classes(1).fall_method = fall_given;
    });
    add({"SEDIMENT_FALL_VELOCITIES"}, [](block_card& c) {
      const std::vector<real> v = sed_counted_list(c.d, c.cards, 1, "m/s");
      set_nsed(c, static_cast<int>(v.size()));
      for (int k = 1; k <= c.s.nsed; ++k) {
        c.classes(k).fall_velocity = v[static_cast<std::size_t>(k - 1)];
        c.classes(k).fall_method = fall_given;
      }
    });
    add({"SEDIMENT_SIZE_CLASS_NUMBER"}, [](block_card& c) { set_nsed(c, std::max(c.integer(), 1)); });
    add({"MULTIPLE_GRAIN_SIZES"}, [](block_card& c) { class_diameters(c, sed_counted_list(c.d, c.cards, 1, "mm")); });
    add({"SEDIMENT_SIZE_CLASS_DIAMETERS"}, [](block_card& c) {
      std::vector<real> d = sed_counted_list(c.d, c.cards, 1, "mm");
      if (static_cast<int>(d.size()) < c.s.nsed) class_count_error(c);
      class_diameters(c, std::move(d));
    });
    add({"SEDIMENT_SIZE_CLASS_LIMITS"}, [](block_card& c) {
      std::vector<real> limits = sed_counted_list(c.d, c.cards, 2, "mm");
      std::sort(limits.begin(), limits.end());
      set_nsed(c, static_cast<int>(limits.size()) - 1);
      for (int k = 1; k <= c.s.nsed; ++k) {
        c.classes(k).lower_limit = limits[static_cast<std::size_t>(k - 1)];
        c.classes(k).upper_limit = limits[static_cast<std::size_t>(k)];
        c.classes(k).diameter_kind = diameter_limits;
      }
      c.s.single_size = false;
    });

    // Layers.
    add({"BED_LAYERS_MAX_NUMBER", "BED_LAYER_MAX_NUMBER"},
        [](block_card& c) { set_nlayers(c, checked_count(c, c.integer(), 0)); });
    add({"BED_LAYERS_NUMBER"}, [](block_card& c) { c.s.bed_layers_number = checked_count(c, c.integer(), 0); });
    add({"BED_COMPOSITION_INPUT"}, [](block_card& c) {
      const std::string word = c.word();
      const int m = match_start(word, composition_method_names, 3);
      if (m <= 0) unknown_option(c, {"Unknown bed composition input: " + word}, word, composition_methods());
      sed_layer_grow(c.run);
      c.layers(1).composition_method = m;
      c.s.single_size = false;
      const int method = c.layers(1).composition_method;
      for (sed_layer_record& layer : c.layers) {
        layer.composition_method = method;
        layer.layer_specified = true;
      }
    });
    add({"BED_FRACTIONAL_COMPOSITION_DATASET"}, [](block_card& c) {
      sed_file_and_path(c.d, c.cards, c.s.bed_fractional_composition_dataset_file,
                        c.s.bed_fractional_composition_dataset_path);
      sed_layer_grow(c.run);
      for (sed_layer_record& layer : c.layers) {
        layer.composition_method = composition_fractions_dataset;
        layer.layer_specified = true;
      }
      c.s.single_size = false;
    });
    add({"SEDIMENT_STANDARD_DEVIATION"}, [](block_card& c) {
      const real sigma = std::clamp(c.scalar("mm", "mm"), 1.1f, 10.0f);
      sed_layer_grow(c.run);
      for (sed_layer_record& layer : c.layers) {
        layer.sigma = sigma;
        layer.composition_method = composition_d50_sigma;
        layer.layer_specified = true;
      }
    });
    add({"SEDIMENT_SIZE_CLASS_FRACTIONS"}, [](block_card& c) {
      const std::vector<real> f = sed_counted_list(c.d, c.cards, 1, "");
      if (static_cast<int>(f.size()) < c.s.nsed) class_count_error(c);
      set_nsed(c, static_cast<int>(f.size()));
      sed_layer_grow(c.run);
      // Every layer gets its own copy: the initialisation divides each
      // layer's fractions by their sum.
      for (sed_layer_record& layer : c.layers) {
        layer.class_fractions = array1<real>(c.s.nsed);
        layer.class_fractions.vec() = f;
        layer.composition_method = composition_size_class_fractions;
        layer.layer_specified = true;
      }
    });
    add({"BED_LAYER_THICKNESS_INPUT"}, [](block_card& c) {
      const std::string w = c.word();
      int method = -1;
      if (w == "CONSTANT") method = thickness_constant;
      if (w == "LAYER_THICKNESS") method = thickness_layer_thickness;
      if (w == "LAYER_DATASET") method = thickness_layer_dataset;
      if (method < 0) {
        unknown_option(c, {"Unknown bed layer thickness input: " + w}, w,
                       {"CONSTANT", "LAYER_THICKNESS", "LAYER_DATASET"});
      }
      for (sed_layer_record& layer : c.layers) layer.thickness_method = method;
      c.s.single_size = false;
    });
    add({"BED_LAYER_THICKNESS_DATASET"}, [](block_card& c) {
      std::string file, path;
      sed_file_and_path(c.d, c.cards, file, path);
      sed_layer_grow(c.run);
      for (sed_layer_record& layer : c.layers) {
        layer.thickness_method = thickness_layer_dataset;
        layer.thickness_file = file;
        layer.thickness_path = path;
      }
      c.s.single_size = false;
    });
    add({"BED_LAYERS_CONSTANT_THICKNESS", "BED_LAYER_CONSTANT_THICKNESS", "BED_LAYERS_THICKNESS_CONSTANT",
         "BED_LAYER_THICKNESS_CONSTANT"},
        [](block_card& c) {
          const real t = c.number();
          sed_layer_grow(c.run);
          for (sed_layer_record& layer : c.layers) {
            layer.thickness = t;
            layer.thickness_method = thickness_constant;
          }
        });
    add({"BED_LAYERS_THICKNESS", "BED_LAYER_THICKNESSES", "BED_LAYER_THICKNESS", "BED_LAYER_THICKNESS_LIST"},
        [](block_card& c) {
          const std::vector<real> t = sed_counted_list(c.d, c.cards, 1, "m");
          const int n = static_cast<int>(t.size());
          c.s.bed_layers_number = n;
          set_nlayers(c, std::max(c.s.nlayers, n));
          for (int k = 1; k <= n; ++k) c.layers(k).thickness = t[static_cast<std::size_t>(k - 1)];
          // The layers below the last one given take its thickness.
          for (int k = n + 1; k <= c.s.nlayers; ++k) {
            c.layers(k).thickness = t.back();
            c.layers(k).thickness_method = thickness_constant;
          }
        });
    add({"CUSTOM_DATASET"}, [](block_card& c) {
      std::string file, path;
      dataset(c, file, path);
      const std::string p = trimmed(path);
      all_layers_percentile(c, p.size() >= 2 ? p.substr(p.size() - 2) : p, file, path);
    });
    return t;
  }();
  return table;
}

}  // namespace

void sed_class_block(model_run& run, card_stream& cards) {
  block_card c = make_card(run, cards);
  const int k = block_class(c);
  const auto& table = class_block_table();
  read_block(c, "SEDIMENT_SIZE_CLASS_BEGIN", "SEDIMENT_SIZE_CLASS_END", [&](const std::string& keyword) {
    const auto it = table.find(keyword);
    if (it == table.end()) return false;
    it->second(c, c.classes(k));
    return true;
  });
  if (c.classes(k).diameter < 0.0f) diag_error(c.d, "No characteristic grain size specified for sediment size class");
  if (c.s.nsed > 1) sort_classes(c.classes);
}

void sed_layer_block(model_run& run, card_stream& cards) {
  block_card c = make_card(run, cards);
  c.s.bed_layers_number += 1;
  int n = c.s.bed_layers_number;
  if (c.s.nlayers < n) set_nlayers(c, n);
  read_block(c, "BED_LAYER_BEGIN", "BED_LAYER_END", [&](const std::string& keyword) {
    layer_block_line(c, keyword, n);
    return true;
  });
  sed_layer_record& layer = c.layers(n);
  if (layer.layer_specified) {
    diag_error(c.d, "Problem specify sediment bed layers", ff::list() << "Bed layer " << n << " already specified");
  }
  layer.layer_specified = true;
}

bool sed_class_layer_cards(model_run& run, card_stream& cards, const std::string& keyword) {
  block_card c = make_card(run, cards);
  const auto& table = all_cards_table();
  const auto it = table.find(keyword);
  if (it != table.end()) {
    it->second(c);
    return true;
  }
  // Percentile datasets such as D50_DATASET, tested after every other
  // keyword.
  if (!is_percentile_keyword(keyword)) return false;
  std::string file, path;
  dataset(c, file, path);
  const std::string digits = keyword.substr(1, 2);
  if (percentile_slot_of(c.d, c.cards, c.s, digits) == c.s.percentile_slot(50)) c.s.variable_d50 = true;
  all_layers_percentile(c, digits, file, path);
  return true;
}

}  // namespace xur
