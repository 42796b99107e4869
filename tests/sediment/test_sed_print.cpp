// The sediment settings summary: its lines in order, the class and layer
// tables, the layer groups, and the two identical copies (console first,
// then the diagnostic file).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sediment/init_fixture.h"
#include "sediment/sed_print.h"

namespace {

using namespace xur;
using test::init_run;

// A run initialised from the cards, with the flow step of 60 s, whose
// console holds only the summary.
struct print_run : init_run {
  // Console lines of the latest sed_print call; in_order searches this copy, so it has to be
  // refreshed whenever sed_print is called directly.
  std::vector<std::string> summary;
  // Initialises from the cards and then prints. Anything a case sets on the clock must be in place
  // before this call, because both steps happen inside it.
  void print(const std::string& cards) {
    run->clock.dt = 60.0f;
    init(cards);
    // Whatever init wrote is dropped here, so that lines() afterwards returns the summary alone.
    console.out.str("");
    // The diagnostic file is not emptied. Its length is noted instead, and file_copy skips that
    // many lines.
    file_lines_before = static_cast<int>(file().size());
    sed_print(*run);
    summary = lines();
  }
  // Length of the diagnostic file just before the latest sed_print; a second print in the same
  // test must set it again, or file_copy would return both summaries.
  int file_lines_before = 0;
  std::vector<std::string> file_copy() const {
    // Held in one local vector so that both iterators below belong to the same container.
    const auto all = file();
    return std::vector<std::string>(all.begin() + file_lines_before, all.end());
  }
  // True when `want` stands in the summary in this order (others between).
  bool in_order(const std::vector<std::string>& want) const {
    // Index of the next wanted line. It moves on only at an exact match, so a summary A, X, B
    // satisfies {A, B}, but for {B, A} it stops at 1 because no A follows the B.
    std::size_t at = 0;
    for (const auto& l : summary) {
      if (at < want.size() && l == want[at]) ++at;
    }
    return at == want.size();
  }
};

TEST(SedPrint, OneGrainSize) {
  print_run t;
  t.print("CONSTANT_GRAIN_SIZE 0.2\n");
  // Ends the test on an empty summary, since front() below needs at least one line.
  ASSERT_FALSE(t.summary.empty());
  EXPECT_EQ(t.summary.front(), "");
  EXPECT_TRUE(t.in_order({"Sediment Transport:             ON",
                          "  Transport Model:              NET",
                          "  Max Total-load Conc. Capacity:   200.00 kg/m^3",
                          "  Transport Capacity Formula:   LUND-ORVA",
                          "    Transport Time Step:          60.00 sec",
                          "    Charactestic Diameter:       0.200   mm",
                          "    Fall Velocity:              0.0225 m/s",
                          "    Shields Parameter:          0.0519",
                          "    Critical Shear Stress:      0.1653 Pa",
                          "    Constant Grain Size Specified",
                          "    Adaptation length:          10.00 m",
                          "  Hardbottom:                   OFF",
                          "  Avalanching:                  OFF",
                          "  Schmidt Number:                 1.00",
                          "  Concentration profile:        EXPONENTIAL",
                          "  Variable D50:                 OFF",
                          "    Matrix Solver:              GMRES",
                          "    Temporal Scheme:            TWO-LEVEL",
                          "    Maximum transport iterations: 18"}))
      << ::testing::PrintToString(t.summary);
  // in_order tolerates extra lines, but this compares the two copies line by line, so a line
  // written to only one of them fails here.
  EXPECT_EQ(t.file_copy(), t.summary);
  // The hiding section belongs to runs with several grain sizes; SeveralGrainSizes expects the
  // same heading to be present.
  EXPECT_EQ(t.count("  Hiding and Exposure"), 0);
}

TEST(SedPrint, FormulaAndAvalanching) {
  {
    print_run t;
    t.print("CONSTANT_GRAIN_SIZE 0.2\nTRANSPORT_FORMULA SOULSBY\n");
    EXPECT_EQ(t.count("    Shields Parameter:          0.0519"), 0);
    // Searching for the words alone catches the line whatever number it carries.
    for (const auto& l : t.summary) EXPECT_EQ(l.find("Critical Shear Stress"), std::string::npos) << l;
  }
  {
    print_run t;
    // No card sets the angle, coefficient or iteration limit, so the three figures expected below
    // are the defaults.
    t.print("CONSTANT_GRAIN_SIZE 0.2\nUSE_AVALANCHING ON\n");
    EXPECT_TRUE(t.in_order({"  Avalanching:                  ON", "    Repose angle:                32.00 deg",
                            "    Relaxation coefficient:       0.10", "    Maximum iterations:         200"}))
        << ::testing::PrintToString(t.summary);
  }
}

// Under a ramp the bed moves from the start unless CALC_MORPH_DURING_RAMP
// OFF holds it until the ramp ends: a summary whose bed moves during the
// ramp says so, and names the card that would hold it.
TEST(SedPrint, BedChangeUnderTheRamp) {
  // The 0.50 hrs comes from the ramp_duration of 0.5 set in the loop, so the two must change
  // together.
  const std::string note =
      "      Note: The bed changes during the ramp (0.50 hrs); CALC_MORPH_DURING_RAMP OFF holds it until the ramp ends";
  // The note is due when the printed start lies before the ramp's end and the ramp has more than
  // one step: 0.00 against 0.50 hrs with 30 steps gives it, while starts of 0.50 and 1.00 hrs do
  // not.
  const struct {
    const char* cards;
    int ramp_steps;
    const char* start;
    bool noted;
  } rows[] = {
      {"", 30, "    Morphology Starting Time:      0.00 hrs", true},
      {"CALC_MORPH_DURING_RAMP ON\n", 30, "    Morphology Starting Time:      0.00 hrs", true},
      {"CALC_MORPH_DURING_RAMP OFF\n", 30, "    Morphology Starting Time:      0.50 hrs", false},
      {"MORPH_START_TIME 1 hrs\n", 30, "    Morphology Starting Time:      1.00 hrs", false},
      // A ramp of one step is none.
      {"", 1, "    Morphology Starting Time:      0.00 hrs", false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.cards) + "ramp steps " + std::to_string(r.ramp_steps));
    // A new run for each row, so no card or ramp setting carries over from the row before.
    print_run t;
    t.run->clock.ramp_duration = 0.5f;
    t.run->clock.ramp_steps = r.ramp_steps;
    t.print(std::string("CONSTANT_GRAIN_SIZE 0.2\n") + r.cards);
    EXPECT_TRUE(t.in_order({r.start})) << ::testing::PrintToString(t.summary);
    // Counting, rather than searching, also fails when the note is printed twice.
    EXPECT_EQ(t.count(note), r.noted ? 1 : 0) << ::testing::PrintToString(t.summary);
  }
}

// Uses init_run without calling init, so transport keeps its initial state. Both copies are
// compared whole: a blank line and the OFF line, with nothing after them.
TEST(SedPrint, TransportOff) {
  init_run t;
  const int before = static_cast<int>(t.file().size());
  sed_print(*t.run);
  const std::vector<std::string> want = {"", "Sediment Transport:             OFF"};
  EXPECT_EQ(t.lines(), want);
  const auto file = t.file();
  EXPECT_EQ(std::vector<std::string>(file.begin() + before, file.end()), want);
}

TEST(SedPrint, SeveralGrainSizes) {
  print_run t;
  // Written before print, whose cards name this dataset as the D50 of the first layer.
  t.write_datasets({{"Datasets/D50", std::vector<real>(4, 0.2f)}});
  t.print("BED_LAYERS_MAX_NUMBER 5\nMULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.5\nSEDIMENT_STANDARD_DEVIATION 1.5\n"
          "D50_DATASET Datasets/D50\n");
  // The class limits can be checked by hand. Inner ones are geometric means of neighbouring
  // diameters, sqrt(0.1 x 0.2) = 0.141 and sqrt(0.2 x 0.5) = 0.316; the outer ones mirror them
  // about the diameter, 0.1^2 / 0.141 = 0.071 and 0.5^2 / 0.316 = 0.791. The last three figures of
  // a row agree because the dataset holds 0.2 throughout.
  EXPECT_TRUE(t.in_order({
      "    Size   Characteristic    Fall        Shields    Critical   Corey Shape",
      "    Class   Diameter,mm   Velocity,m/s  Parameter   Stress,Pa     Factor",
      "     1        0.1000       0.0065       0.0839       0.1338       0.700",
      "     3        0.5000       0.0691       0.0318       0.2538       0.700",
      "  Hiding and Exposure",
      "  Number of Bed Layers:          5",
      "   Bed Layer:  1",
      "    Layer Thickness Method:     NONE",
      "    Layer Thickness:            0.50 m",
      "    Composition Method:         D50_SIGMA",
      "    D50 Dataset Path:           Datasets/D50",
      "    Geometric standard deviation: 1.500 mm",
      "    Layer grain size distribution summary (all cells)",
      "       1     0.071     0.141     0.100          14.75      14.75      14.75",
      "       3     0.316     0.791     0.500           6.64       6.64       6.64",
      "   Bed Layer:  2",
      "    Layer Thickness Method:     CONSTANT",
      "    Maximum bed iterations:     10"}))
      << ::testing::PrintToString(t.summary);
  EXPECT_EQ(t.file_copy(), t.summary);

  // Layers without a composition of their own join the group above them.
  sed_layer_table& layers = t.run->sediment.layer_table;
  layers(2).composition_method = composition_none;
  layers(3).composition_method = composition_none;
  // A composition of its own ends the group above, which therefore covers layers 1 to 3.
  layers(4).composition_method = composition_percentiles;
  layers(4).pct_slots[0] = pct_slot{"p5.h5", "Datasets/D05", {}, true};
  // Leaves out the fifth layer that the cards asked for, so layer 4 is the last one printed.
  t.s().nlayers = 4;
  // The clearing steps of print are repeated by hand, because calling print would initialise again
  // from cards instead of printing the edited table.
  t.console.out.str("");
  t.file_lines_before = static_cast<int>(t.file().size());
  sed_print(*t.run);
  t.summary = t.lines();
  EXPECT_TRUE(t.in_order({"   Bed Layers:  1 -  3", "    Composition Method:         D50_SIGMA", "   Bed Layer:  4",
                          "    Composition Method:         PERCENTILES",
                          "    D 5 Dataset File:            p5.h5", "    D 5 Dataset Path:            Datasets/D05",
                          "    Layer grain size distribution summary (all cells)"}))
      << ::testing::PrintToString(t.summary);
  // Layer 2 now appears only inside the range 1 - 3 and must not keep a heading of its own.
  EXPECT_EQ(t.count("   Bed Layer:  2"), 0);
  EXPECT_EQ(t.file_copy(), t.summary);
}

}  // namespace
