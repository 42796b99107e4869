#include "card_document.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "driver/card_chain.h"
#include "frame/units.h"

namespace xur {

namespace {

struct kind_name {
  int kind;
  const char* name;
};

constexpr kind_name unit_kinds[] = {
    {unit_angle, "angle"},       {unit_time, "time"},         {unit_length, "length"},
    {unit_speed, "speed"},       {unit_temperature, "temperature"}, {unit_mass, "mass"},
    {unit_density, "density"},   {unit_pressure, "pressure"}, {unit_concentration, "concentration"},
    {unit_flow_rate, "flow rate"}};

std::string kind_of(int kind) {
  for (const kind_name& k : unit_kinds) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

// A table cell: pipes would end the cell.
std::string cell(std::string_view text) {
  std::string s;
  for (char c : text) {
    if (c == '|') s += '\\';
    s += c;
  }
  return s.empty() ? "—" : s;
}

// The blank-separated words of a list, each in backticks, comma-separated.
std::string code_list(std::string_view words) {
  std::string s;
  while (!words.empty()) {
    const std::size_t start = words.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    words.remove_prefix(start);
    const std::size_t end = std::min(words.find(' '), words.size());
    if (!s.empty()) s += ", ";
    s += "`" + std::string(words.substr(0, end)) + "`";
    words.remove_prefix(end);
  }
  return s;
}

// Rows whose meaning rests on a convention of docs/conventions.md: the
// card (by name and the block it is read in) and the page's section.
struct convention_link {
  std::string_view name, within, anchor, words;
};

constexpr std::string_view met_station = "MET_STATION_BEGIN";
constexpr std::string_view tidal_block = "BOUNDARY_BEGIN / TIDAL_CONSTITUENTS_BEGIN";
constexpr std::string_view harmonic_block = "BOUNDARY_BEGIN / HARMONIC_CONSTITUENTS_BEGIN";

constexpr convention_link convention_links[] = {
    {"GRID_ANGLE", "", "grid-angle-and-the-frame-of-vectors", "grid angle"},
    {"STARTING_DATE_TIME", "", "tidal-phases-and-the-constituent-summary", "time origin of the tides"},
    {"DURATION_RUN", "", "duration_run-in-a-continued-run", "in a continued run"},
    {"DURATION_RAMP", "", "the-ramp", "what is ramped"},
    {"INITIAL_STARTUP_FILE", "", "duration_run-in-a-continued-run", "continued runs"},
    {"XUR-WAVE_SIM_FILE", "", "directions", "wave directions"},
    {"WIND_FACTOR", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"ANEMOMETER_HEIGHT", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"AMBIENT_ATM_PRESSURE", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"OCEANWEATHER_WIND_FILE", "", "directions", "directions and units"},
    {"OCEANWEATHER_PRES_FILE", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"WIND_FLEET_FILE", "", "directions", "directions and units"},
    {"WIND_PRESSURE_SINGLE_FILE", "", "directions", "directions and units"},
    {"STRESS_PRESSURE_SINGLE_FILE", "", "directions", "directions and units"},
    {"WIND_INPUT_CURVE", "", "directions", "directions and units"},
    {"WIND_SPEED_CURVE", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"WIND_DIRECTION_CURVE", "", "directions", "directions"},
    {"ATM_PRESSURE_INPUT_CURVE", "", "speeds-and-pressures-of-the-met-files", "units"},
    {"MET_STATION_BEGIN", "", "directions", "directions and units"},
    {"WIND_FACTOR", met_station, "speeds-and-pressures-of-the-met-files", "units"},
    {"ANEMOMETER_HEIGHT", met_station, "speeds-and-pressures-of-the-met-files", "units"},
    {"TIDAL_CONSTITUENTS_BEGIN", "", "tidal-phases-and-the-constituent-summary", "phases"},
    {"HARMONIC_BEGIN", "", "the-order-of-harmonic-values", "order of the values"},
    {"TIDAL_CORRECTIONS", "", "tidal-phases-and-the-constituent-summary", "phases"},
    {"INFLOW_DIRECTION", "BOUNDARY_BEGIN / FLUX_BEGIN", "directions", "directions"},
    {"WSE_GRADIENTS", "BOUNDARY_BEGIN / WSE_BEGIN", "grid-angle-and-the-frame-of-vectors", "axes"},
    {"TIDAL_CONSTITUENTS_BEGIN", "BOUNDARY_BEGIN", "tidal-phases-and-the-constituent-summary", "phases"},
    {"HARMONIC_CONSTITUENTS_BEGIN", "BOUNDARY_BEGIN", "the-order-of-harmonic-values", "order of the values"},
    {"INCIDENT_ANGLE", tidal_block, "directions", "directions"},
    {"CONSTITUENT", tidal_block, "tidal-phases-and-the-constituent-summary", "phases"},
    {"INCIDENT_ANGLE", harmonic_block, "directions", "directions"},
    {"HARMONIC", harmonic_block, "the-order-of-harmonic-values", "order of the values"},
};

// The meaning, with a link to the convention it rests on.
std::string meaning_cell(const card_ref& c) {
  std::string s = cell(c.meaning);
  if (!c.grid_kinds.empty()) s += " " + cell(c.grid_kinds);
  for (const convention_link& l : convention_links) {
    if (l.name == c.name && l.within == c.within) {
      s += " See [" + std::string(l.words) + "](conventions.md#" + std::string(l.anchor) + ").";
    }
  }
  return s;
}

std::string value_cell(const card_ref& c) {
  std::string s(card_value_name(c.value));
  if (c.range != card_range::any) s += ", " + std::string(card_range_name(c.range));
  if (!c.options.empty()) s += ": " + code_list(c.options);
  return cell(s);
}

// The default unit and a link to the words of its kind.
std::string unit_cell(const card_ref& c) {
  if (c.unit.empty()) return cell("");
  const unit_lookup u = find_unit(c.unit);
  const std::string kind = kind_of(u.kind);
  if (kind.empty()) return cell(c.unit);
  std::string anchor = kind;
  for (char& ch : anchor) {
    if (ch == ' ') ch = '-';
  }
  return "`" + std::string(c.unit) + "` ([" + kind + "](#" + anchor + "))";
}

void table(std::ostringstream& out, const std::vector<const card_ref*>& rows) {
  out << "| Card | Synonyms | Value | Unit | Default | Meaning |\n";
  out << "|---|---|---|---|---|---|\n";
  for (const card_ref* c : rows) {
    out << "| `" << c->name << "` | " << (c->synonyms.empty() ? cell("") : code_list(c->synonyms)) << " | "
        << value_cell(*c) << " | " << unit_cell(*c) << " | " << cell(c->default_value) << " | "
        << meaning_cell(*c) << " |\n";
  }
}

// Blocks written out whole after a module's tables, each after a line
// "<!-- example: NAME -->" by which a test finds and runs it as it stands.
struct block_example {
  std::string_view module, name, words, text;
};

constexpr block_example block_examples[] = {
    {"boundary", "tidal-boundary-block",
     "A tidal boundary in a boundary block: the constituents of its sub-block, one `CONSTITUENT` line each "
     "(name, amplitude in m, phase in deg), on string 1 of `channel.bid`:",
     "BOUNDARY_BEGIN\nCELLSTRING channel.bid 1\nTIDAL_CONSTITUENTS_BEGIN\nCONSTITUENT M2 1.2 0\n"
     "CONSTITUENT K1 0.1 30\nTIDAL_CONSTITUENTS_END\nBOUNDARY_END\n"},
    {"boundary", "tidal-list",
     "The same tide in the top-level form, outside any boundary block: the string's card, then the list, "
     "the constituent's name part of the line's first word:",
     "TIDAL_CELLSTRING channel.bid 1\nTIDAL_CONSTITUENTS_BEGIN\nTIDAL_CONSTITUENT_M2 1.2 0\n"
     "TIDAL_CONSTITUENT_K1 0.1 30\nTIDAL_CONSTITUENTS_END\n"},
    {"boundary", "flux-per-cell",
     "A river of 800 m^3/s through string 2 of `channel.bid`, 16 cells: a number without a unit word is per cell "
     "(the summary prints its total, 0.800E+03 m^3/s, beside it):",
     "BOUNDARY_BEGIN\nCELLSTRING channel.bid 2\nFLUX_BEGIN\nFLUX_CONSTANT 50\nFLUX_END\nBOUNDARY_END\n"},
    {"boundary", "flux-per-boundary",
     "The same river given for the whole boundary, flowing to the west (compass 270) rather than along the "
     "direction the grid gives:",
     "BOUNDARY_BEGIN\nCELLSTRING channel.bid 2\nFLUX_BEGIN\nFLUX_CONSTANT 800 m^3/s\nINFLOW_DIRECTION 270\n"
     "FLUX_END\nBOUNDARY_END\n"},
    {"structures", "weir",
     "A weir across a channel of 5 x 16 cells of 100 m (cells numbered row by row from the south-west, 5 to a "
     "row): the five cells of row 8, its crest at -1 m, its flow towards the north (orientation 1) by the weir "
     "law (METH 1) with the coefficient 0.8 and, against it, 0.6; each cell passes the law's flow across its "
     "whole face (a distribution coefficient of 1). Its flow "
     "in m^3/s goes every step into `fort.108`, a line of the time (h) and the flow:",
     "WEIR_BEGIN\nNUMBER_WEIRS 1\nNUM_CELL_WEIRS 5\nCELLS 36 37 38 39 40\n"
     "DISTRIBUTION_COEFFICIENT 1 1 1 1 1\nORIENTATION 1\nTYPE 1\nFLOW_COEFFICIENT 0.8 0.6\n"
     "CREST_ELEVATION -1.0\nMETH 1\nWEIR_END\n"},
    {"structures", "culvert",
     "A culvert of 1 m diameter and 700 m from cell 3 (end 1, in the south row) to cell 78 (end 2, in the north "
     "row), its inverts at -3 m, without a flap gate; the water leaves it at end 1 towards the south (270 deg) "
     "and at end 2 towards the north (90 deg). Its flow is printed every step on the console and in the "
     "diagnostic file (`   Culvert    1 Flow     0.00000 m^3/s`):",
     "CULVERT_BEGIN\nNUMBER_CULVERTS 1\nCELLS 3 78\nTYPE CIRCULAR\nFLAP_GATE OFF\nRADIUS 0.5\nHEIGHT 1.0\n"
     "LENGTH 700.0\nINVERT_ELEVATIONS -3.0 -3.0\nOUTFLOW_ANGLES 270 90\nCULVERT_END\n"},
};

void examples_of(std::ostringstream& out, std::string_view module) {
  bool first = true;
  for (const block_example& e : block_examples) {
    if (e.module != module) continue;
    if (first) out << "\nExamples, each run by a test as it stands here:\n";
    first = false;
    out << "\n" << e.words << "\n\n<!-- example: " << e.name << " -->\n```\n" << e.text << "```\n";
  }
}

// A module's cards of the card file, then those of each of its blocks.
void module_section(std::ostringstream& out, const card_module& m) {
  out << "\n## " << m.module << "\n\n";
  std::vector<const card_ref*> top;
  std::vector<std::string_view> blocks;
  for (const card_ref& c : m.cards) {
    if (c.within.empty()) {
      top.push_back(&c);
    } else if (std::find(blocks.begin(), blocks.end(), c.within) == blocks.end()) {
      blocks.push_back(c.within);
    }
  }
  table(out, top);
  for (std::string_view block : blocks) {
    // A block within a block is named "OUTER / INNER".
    const std::size_t slash = block.find(" / ");
    if (slash == std::string_view::npos) {
      out << "\nRead in a `" << block << "` block:\n\n";
    } else {
      out << "\nRead in a `" << block.substr(slash + 3) << "` block within `" << block.substr(0, slash)
          << "`:\n\n";
    }
    std::vector<const card_ref*> rows;
    for (const card_ref& c : m.cards) {
      if (c.within == block) rows.push_back(&c);
    }
    table(out, rows);
  }
  examples_of(out, m.module);
}

// A unit word as the document shows it: the one-byte degree sign of older
// files is left out (the document is UTF-8; its two-byte form is shown).
bool shown(const std::string& word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c == 0xC2 && i + 1 < word.size()) {
      ++i;
    } else if (c >= 0x80) {
      return false;
    }
  }
  return true;
}

void units_section(std::ostringstream& out) {
  out << "\n## Units\n\n"
         "A number may be followed by a unit word, one of the words below (in any case), read whole however "
         "long. A unit word is never dropped: one of the kind of the card's Unit column is converted to that "
         "unit, and one of another kind stops the run naming the card, the word and the card's unit; so does any "
         "unit word after a number whose card has no Unit. After the number of a card with a Unit any other word "
         "stops the run as an unknown unit, naming the nearest words of the card's kind (`10 mins` is no ten "
         "seconds); after a number whose card has no Unit it is a note. Without a unit word, or with a word that "
         "begins with `!` or `#` (a comment), the number is in the card's unit: write notes after `!` or `#`. "
         "Cards of several numbers follow the same rule: one word after the last number converts all of them to "
         "the Unit shown, and a card whose numbers are of several kinds (no Unit shown) takes no unit word. No "
         "card takes a mass or a flow rate. The degree sign `º` may also "
         "be the single byte 0xBA of older files.\n";
  for (const kind_name& k : unit_kinds) {
    std::string anchor = k.name;
    for (char& ch : anchor) {
      if (ch == ' ') ch = '-';
    }
    out << "\n### " << k.name << "\n\n";
    std::string words;
    for (const std::string& w : unit_words(k.kind)) {
      if (!shown(w)) continue;
      if (!words.empty()) words += ", ";
      words += "`" + w + "`";
    }
    out << words << "\n";
  }
}

}  // namespace

std::string card_document() {
  std::ostringstream out;
  out << "# Cards\n\n"
         "<!-- Generated by tools/card_reference from the modules' card tables; do not edit by hand.\n"
         "     Regenerate with: cmake --build build --target cards_doc -->\n\n"
         "Every card the program claims. A card is a line of the card file: a keyword, then its values on "
         "the same line. The card loop offers each card to the modules below in this order, and the first "
         "that claims it reads it; a card that no module claims is reported in a warning with the nearest "
         "known name. Keywords are compared in their first 37 characters. The cards of a block are read "
         "only between the block's begin and end cards. Inside a block, comment lines (beginning with ! or "
         "#) and blank lines aside, a line that is none of the block's cards stops the run, naming the "
         "line and the nearest card of the block; so does a block whose end card has not come within its "
         "line limit.\n\n"
         "Value kinds: `real` and `integer` a number; `ON/OFF` the word ON or OFF; `word` one word (where "
         "options are listed, one of them); `file` a file name (in quotes when it holds a blank: see "
         "[file names with blanks](conventions.md#file-names-with-blanks)); `file, dataset` a file and a dataset path "
         "in it, or a path in the default file; `date time` a date YYYY-MM-DD and a time hh:mm:ss, a real date "
         "and time of day; "
         "`numbers` and `words` several values as the meaning says; `block` opens a block; `none` takes no "
         "value. After a number's kind, the values it takes: `more than 0`, `0 or more`, `0 to 1`, or `a whole "
         "count, 0 or more` (each of the numbers of a card of several); a value outside stops the run, naming "
         "the card, its line and the value. ON/OFF cards take ON and OFF only: another word is warned of and "
         "leaves the card's setting as it was. A default of — means the card has none (the value is required, or its absence means the "
         "feature is off).\n";
  out << "\n## card file and steering\n\n"
         "Read by the start-up before the card loop, which passes over them.\n";
  for (const card_module& m : loop_cards()) {
    std::vector<const card_ref*> rows;
    for (const card_ref& c : m.cards) rows.push_back(&c);
    out << "\n";
    table(out, rows);
  }
  for (const card_module& m : card_chain()) module_section(out, m);
  units_section(out);
  return out.str();
}

}  // namespace xur
