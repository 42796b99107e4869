// Size-class and bed-layer blocks and the cards for all classes and all
// layers, on card streams held in memory.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sed_fixture.h"

namespace {

using xur::real;
using xur::test::has_tokens;
using xur::test::sed_run;

// The body goes between the begin and end lines as it stands, so its last line must bring its own
// newline. Without it the end keyword would join the last card, and the block would have no end
// line. An empty body is allowed and gives a block of two lines.
std::string class_block(const std::string& body) {
  return "SEDIMENT_SIZE_CLASS_BEGIN\n" + body + "SEDIMENT_SIZE_CLASS_END\n";
}

std::string sized_class(const char* diameter, const std::string& more = "") {
  return class_block(std::string("  DIAMETER ") + diameter + "\n" + more);
}

// Copies the diameters in table order, so one comparison checks values, count and sorting
// together. The comparison is exact: expected values need the f suffix, and a diameter that went
// through a unit conversion is better checked with EXPECT_FLOAT_EQ.
std::vector<real> diameters(sed_run& r) {
  std::vector<real> d;
  for (const auto& c : r.classes()) d.push_back(c.diameter);
  return d;
}

// Same idea for the layers, from the top of the table down; a layer count that is off fails the
// comparison as well.
std::vector<real> thicknesses(sed_run& r) {
  std::vector<real> t;
  for (const auto& l : r.layers()) t.push_back(l.thickness);
  return t;
}

TEST(SedBlocks, RulesOfTheClassAndLayerCards) {
  // One row: the cards of a whole run and the checks made after they are read. The loop at the end
  // adds a newline to the cards, so a row may leave out its last one; a row that has it just ends
  // in a blank line.
  struct card_case {
    std::string cards;
    std::function<void(sed_run&)> check;
  };
  using R = sed_run&;
  // Rows do not influence one another, because the loop builds a fresh run for each. Within a row
  // the order of the cards matters, and many rows exist to pin down just that.
  const std::vector<card_case> cases = {
      // Blocks keep the table sorted by diameter; equal diameters keep
      // their block order.
      {sized_class("2", "  NAME coarse\n") + sized_class("0.2", "  NAME fine\n"),
       [](R r) {
         // The block with 2 is read first, yet class 1 is the one with 0.2: records are looked up
         // by their place after sorting, counted from 1, and the name moves along with its
         // diameter.
         EXPECT_EQ(r.s().nsed, 2);
         EXPECT_EQ(diameters(r), (std::vector<real>{0.2f, 2.0f}));
         EXPECT_EQ(r.classes(1).class_name, "fine");
         EXPECT_EQ(r.classes(1).diameter_kind, 1);
       }},
      {sized_class("0.1", "NAME a\n") + sized_class("0.5", "NAME b\n") + sized_class("0.2", "NAME c\n") +
           sized_class("0.2", "NAME d\n") + sized_class("0.1", "NAME e\n"),
       [](R r) {
         // Read in the order a 0.1, b 0.5, c 0.2, d 0.2, e 0.1, the table must come out as a, e,
         // c, d, b. An insertion placed before equal diameters, or a sort that is not stable,
         // would swap a with e or c with d.
         std::vector<std::string> names;
         for (const auto& c : r.classes()) names.push_back(c.class_name);
         EXPECT_EQ(names, (std::vector<std::string>{"a", "e", "c", "d", "b"}));
       }},
      // The fields of a class block, comments and blank lines included.
      {class_block("! a comment\n# another\n\n  CHARACTERISTIC_DIAMETER 0.0005 m\n  DIAMETER_LIMITS 0.4 0.6\n"
                   "  SHAPE 0.6\n  FALL_VELOCITY 2 cm/s\n  SHIELDS 0.05\n  CRITICAL_SHEAR 0.3\n"
                   "  NAME \"medium sand\"\n"),
       [](R r) {
         const xur::sed_class_record& c = r.classes(1);
         // Diameters are stored in millimetres, so 0.0005 m becomes 0.5. The conversion may move
         // the last bit, hence the tolerant comparison here and for the fall velocity, where 2
         // cm/s becomes 0.02; numbers without a unit are compared exactly.
         EXPECT_FLOAT_EQ(c.diameter, 0.5f);
         EXPECT_EQ(c.diameter_kind, 2);
         EXPECT_EQ(c.lower_limit, 0.4f);
         EXPECT_EQ(c.upper_limit, 0.6f);
         EXPECT_EQ(c.corey, 0.6f);
         // This flag tells a shape factor the user typed from the default of 0.7, which the value
         // alone could not do if someone typed 0.7.
         EXPECT_TRUE(c.corey_given);
         EXPECT_EQ(c.fall_method, 1);
         EXPECT_FLOAT_EQ(c.fall_velocity, 0.02f);
         // The block gives a Shields number and then a critical shear. Both values are kept in
         // their own fields, but there is one shear_method, and with the shear card last it ends
         // at 2.
         EXPECT_EQ(c.critical_shields, 0.05f);
         EXPECT_EQ(c.shear_method, 2);
         EXPECT_EQ(c.critical_stress, 0.3f);
         EXPECT_EQ(c.class_name, "medium sand");
         // Comments and blank lines inside the block must not leave any message on the console.
         EXPECT_TRUE(r.lines().empty());
       }},
      {sized_class("0.2", "  FALL_VELOCITY SOULSBY\n  CRITICAL_STRESS WU\n"),
       [](R r) {
         // The same keywords that take a number also take a formula word. SOULSBY sets the fall
         // method to 2 and leaves fall_velocity at -1, the value of a class that was given none;
         // the untouched shape factor likewise keeps 0.7 with its flag off.
         EXPECT_EQ(r.classes(1).fall_method, 2);
         EXPECT_EQ(r.classes(1).shear_method, 4);
         EXPECT_EQ(r.classes(1).fall_velocity, -1.0f);
         EXPECT_EQ(r.classes(1).corey, 0.7f);
         EXPECT_FALSE(r.classes(1).corey_given);
       }},
      {sized_class("0.2", "  FALL_VELOCITY 0.02\n"),
       [](R r) {
         // A number without a unit is taken as metres per second, so 0.02 is stored unchanged and
         // can be compared exactly.
         EXPECT_EQ(r.classes(1).fall_method, 1);
         EXPECT_EQ(r.classes(1).fall_velocity, 0.02f);
       }},
      {sized_class("0.2", "  FALL_VELOCITY_FORMULA WUX\n  CRITICAL_SHEAR_FORMULA SO\n"),
       [](R r) {
         // Two characters are enough to pick a formula: WUX counts as WU and SO as SOULSBY. The
         // codes differ between the two quantities: SOULSBY is 2 for the fall velocity and 3 for
         // the shear, WU is 3 and 4, so they must not be swapped.
         EXPECT_EQ(r.classes(1).fall_method, 3);
         EXPECT_EQ(r.classes(1).shear_method, 3);
       }},
      // A formula card reaches the classes that exist at that moment only.
      {sized_class("0.1") + sized_class("0.2") + sized_class("0.3") + "SEDIMENT_FALL_VELOCITY_FORMULA SOULSBY\n" +
           sized_class("0.4"),
       [](R r) {
         // Three classes exist when the formula card is read and get method 2. The fourth block
         // comes afterwards and keeps 0, the method of a class no card has set.
         std::vector<int> m;
         for (const auto& c : r.classes()) m.push_back(c.fall_method);
         EXPECT_EQ(m, (std::vector<int>{2, 2, 2, 0}));
       }},
      {sized_class("0.1") + "FALL_VELOCITY_FORMULA WU\n", [](R r) { EXPECT_EQ(r.classes(1).fall_method, 3); }},
      // Lists of classes.
      {"MULTIPLE_GRAIN_SIZES 3 0.5 0.1 0.2",
       [](R r) {
         // The first number is the count and the sizes follow it, so "3 0.5 0.1 0.2" makes three
         // classes, sorted like those from blocks.
         EXPECT_EQ(r.s().nsed, 3);
         EXPECT_EQ(diameters(r), (std::vector<real>{0.1f, 0.2f, 0.5f}));
         for (const auto& c : r.classes()) EXPECT_EQ(c.diameter_kind, 1);
         // A run starts with single_size true, so this checks that the list card cleared it.
         EXPECT_FALSE(r.s().single_size);
       }},
      {"SEDIMENT_SIZE_CLASS_LIMITS 4 1 0.0625 0.5 0.25",
       [](R r) {
         // Four limits bound three classes. The list 1 0.0625 0.5 0.25 is sorted first, and
         // neighbours then form the pairs 0.0625 to 0.25, 0.25 to 0.5 and 0.5 to 1; an upper limit
         // is thus the next class's lower one.
         EXPECT_EQ(r.s().nsed, 3);
         std::vector<real> lo, hi;
         for (const auto& c : r.classes()) {
           lo.push_back(c.lower_limit);
           hi.push_back(c.upper_limit);
           EXPECT_EQ(c.diameter_kind, 2);
         }
         EXPECT_EQ(lo, (std::vector<real>{0.0625f, 0.25f, 0.5f}));
         EXPECT_EQ(hi, (std::vector<real>{0.25f, 0.5f, 1.0f}));
         EXPECT_FALSE(r.s().single_size);
       }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_DIAMETERS 4 0.4 0.3 0.2 0.1",
       [](R r) {
         // The list has four sizes against a count of 3, and the table grows to four. The other
         // way round, two sizes after a count of 3, is one of the fatal stops below.
         EXPECT_EQ(r.s().nsed, 4);
         EXPECT_EQ(diameters(r), (std::vector<real>{0.1f, 0.2f, 0.3f, 0.4f}));
       }},
      // Every change of the class count resizes the table: new records are
      // left without a size for the initialisation to report.
      {"SEDIMENT_SIZE_CLASS_NUMBER 3",
       [](R r) {
         // The records exist as soon as the count is read. A diameter_kind of 0 marks one that has
         // no size yet.
         EXPECT_EQ(r.classes().size(), 3);
         EXPECT_EQ(r.classes(3).diameter_kind, 0);
       }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 0", [](R r) { EXPECT_EQ(r.classes().size(), 1); }},
      // Counted before the blocks, the classes are described by them in
      // turn, as when the count follows; a block beyond the count adds one.
      {"SEDIMENT_SIZE_CLASS_NUMBER 1\n" + sized_class("0.2"),
       [](R r) {
         // The block fills the counted class instead of adding a second one, so nsed stays 1.
         EXPECT_EQ(r.s().nsed, 1);
         EXPECT_EQ(diameters(r), (std::vector<real>{0.2f}));
       }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\n" + sized_class("0.5") + sized_class("0.2") + sized_class("0.1"),
       [](R r) { EXPECT_EQ(diameters(r), (std::vector<real>{0.1f, 0.2f, 0.5f})); }},
      {"SEDIMENT_SIZE_CLASS_NUMBER 1\n" + sized_class("0.5") + sized_class("0.2"),
       [](R r) { EXPECT_EQ(diameters(r), (std::vector<real>{0.2f, 0.5f})); }},
      // One block for two counted classes: the other stays undescribed,
      // for the initialisation to report.
      {"SEDIMENT_SIZE_CLASS_NUMBER 2\n" + sized_class("0.3"),
       [](R r) {
         // An undescribed class holds a diameter of -1, so sorting puts it ahead of the described
         // one: the block's class ends as the second record, not the first.
         EXPECT_EQ(r.s().nsed, 2);
         EXPECT_EQ(diameters(r), (std::vector<real>{-1.0f, 0.3f}));
       }},
      // Classes that a card described already are not the block's.
      {"SEDIMENT_FALL_VELOCITIES 2 0.01 0.02\n" + sized_class("0.3"),
       [](R r) {
         // The velocity card makes two classes and describes them, so the block cannot take one
         // over and adds a third: 2 + 1 = 3. Filling a record by its empty diameter alone would
         // give two classes and mix the user's data.
         EXPECT_EQ(r.s().nsed, 3);
         // The first two classes share the diameter -1, so the stable sort must leave their
         // velocities in list order.
         EXPECT_EQ(r.classes(2).fall_velocity, 0.02f);
         EXPECT_EQ(diameters(r), (std::vector<real>{-1.0f, -1.0f, 0.3f}));
       }},
      {"SEDIMENT_FALL_VELOCITIES 2 0.01 0.02",
       [](R r) {
         EXPECT_EQ(r.s().nsed, 2);
         EXPECT_EQ(r.classes(2).fall_velocity, 0.02f);
         EXPECT_EQ(r.classes(2).fall_method, 1);
       }},
      {"SEDIMENT_FALL_VELOCITY 1 cm/s",
       [](R r) {
         // With no class and no layer yet, this single card creates one of each. The velocity 1
         // cm/s is stored as 0.01.
         EXPECT_EQ(r.s().nsed, 1);
         EXPECT_EQ(r.s().nlayers, 1);
         EXPECT_EQ(r.layers().size(), 1);
         EXPECT_FLOAT_EQ(r.classes(1).fall_velocity, 0.01f);
         EXPECT_EQ(r.classes(1).fall_method, 1);
       }},
      // The grain-size cards bring the run back to one class and one layer.
      {sized_class("0.3", "  SHAPE 0.5\n") + sized_class("0.1", "  SHAPE 0.9\n") + sized_class("0.2") +
           "BED_LAYERS_MAX_NUMBER 3\nCONSTANT_GRAIN_SIZE 0.2",
       [](R r) {
         // The three blocks sort to 0.1, 0.2 and 0.3. Shrinking to one class keeps the first
         // record, that of 0.1, and the card then writes 0.2 over its diameter. The shape factor
         // 0.9 therefore survives, not the 0.5 of the block that was read first.
         EXPECT_EQ(r.s().nsed, 1);
         EXPECT_EQ(r.classes().size(), 1);
         EXPECT_EQ(r.classes(1).diameter, 0.2f);
         EXPECT_EQ(r.classes(1).corey, 0.9f);
         EXPECT_EQ(r.s().nlayers, 1);
         EXPECT_EQ(r.layers().size(), 1);
         EXPECT_TRUE(r.s().single_size && r.s().constant_gs_given);
         EXPECT_FALSE(r.s().variable_d50 || r.s().gs_from_d50);
       }},
      {"TRANSPORT_GRAIN_SIZE 0.0003 m",
       [](R r) {
         // Here the diameter is stored but diameter_kind stays 0, unlike with DIAMETER in a block,
         // and the run is marked as having a variable D50. The size is converted from metres to
         // millimetres, 0.0003 to 0.3.
         EXPECT_FLOAT_EQ(r.classes(1).diameter, 0.3f);
         EXPECT_EQ(r.classes(1).diameter_kind, 0);
         EXPECT_TRUE(r.s().variable_d50 && r.s().transport_gs_given);
       }},
      {"D50_DATASET Datasets/D50\nSEDIMENT_GRAIN_SIZE 0.25",
       [](R r) {
         // The dataset card sets variable_d50 and the later grain-size card clears it again, so
         // the last of the two decides.
         EXPECT_FALSE(r.s().variable_d50);
         EXPECT_EQ(r.classes(1).diameter, 0.25f);
       }},
      // Layers.
      {"BED_LAYERS_MAX_NUMBER 4\nBED_LAYERS_THICKNESS 2 0.1 0.3",
       [](R r) {
         // Two thicknesses for four layers: the last one listed, 0.3, is repeated on layers 3 and
         // 4.
         EXPECT_EQ(thicknesses(r), (std::vector<real>{0.1f, 0.3f, 0.3f, 0.3f}));
         std::vector<int> m;
         for (const auto& l : r.layers()) m.push_back(l.thickness_method);
         // Listed layers keep method 0 while the filled-up ones get 1. The count bed_layers_number
         // is that of the list, 2, and is separate from the four layers in the table.
         EXPECT_EQ(m, (std::vector<int>{0, 0, 1, 1}));
         EXPECT_EQ(r.s().bed_layers_number, 2);
       }},
      {"BED_LAYER_THICKNESSES 3 0.1 0.2 0.3",
       [](R r) {
         // Without a layer count before it, the list makes as many layers as it has values.
         EXPECT_EQ(r.s().nlayers, 3);
         EXPECT_EQ(thicknesses(r), (std::vector<real>{0.1f, 0.2f, 0.3f}));
       }},
      {"BED_LAYER_THICKNESS_INPUT LAYER_DATASET",
       [](R r) {
         // The card applies to the layers that exist at that moment. With none it creates none,
         // but it still ends the single-size state.
         EXPECT_TRUE(r.layers().empty());
         EXPECT_FALSE(r.s().single_size);
       }},
      {"BED_LAYER_MAX_NUMBER 2\nBED_LAYER_THICKNESS_INPUT LAYER_THICKNESS",
       [](R r) {
         for (const auto& l : r.layers()) EXPECT_EQ(l.thickness_method, 2);
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nBED_LAYER_CONSTANT_THICKNESS 0.2",
       [](R r) {
         EXPECT_EQ(thicknesses(r), (std::vector<real>{0.2f, 0.2f}));
         for (const auto& l : r.layers()) EXPECT_EQ(l.thickness_method, 1);
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nBED_LAYER_THICKNESS_DATASET t.h5 Datasets/T",
       [](R r) {
         // The first word is the file and the second the dataset path; both layers must get the
         // path, with method 3.
         for (const auto& l : r.layers()) {
           EXPECT_EQ(l.thickness_method, 3);
           EXPECT_EQ(l.thickness_path, "Datasets/T");
         }
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nBED_COMPOSITION_INPUT D16_D50_D84",
       [](R r) {
         // Besides the method, the card marks the layers as specified. That mark is why a
         // BED_LAYER block for layer 1 after this card stops the run with "Bed layer 1 already
         // specified".
         for (const auto& l : r.layers()) {
           EXPECT_EQ(l.composition_method, 2);
           EXPECT_TRUE(l.layer_specified);
         }
         EXPECT_FALSE(r.s().single_size);
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nSEDIMENT_STANDARD_DEVIATION 20",
       [](R r) {
         // The deviation 20 is cut to the upper limit of 10. The lower limit, 1.1, shows in the
         // layer block case further down, where 1.0 is raised to it.
         for (const auto& l : r.layers()) {
           EXPECT_EQ(l.sigma, 10.0f);
           EXPECT_EQ(l.composition_method, 1);
         }
       }},
      {"BED_FRACTIONAL_COMPOSITION_DATASET f.h5 Datasets/F",
       [](R r) {
         EXPECT_EQ(r.s().bed_fractional_composition_dataset_file, "f.h5");
         EXPECT_EQ(r.layers().size(), 1);
         EXPECT_EQ(r.layers(1).composition_method, 5);
       }},
      // The fractions for all layers: each layer its own copy, as given.
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYERS_MAX_NUMBER 2\nSEDIMENT_SIZE_CLASS_FRACTIONS 3 2 1 1",
       [](R r) {
         // Three fractions after two classes enlarge the class table to three, whereas three
         // classes followed by two fractions is a fatal stop. The values stay 2, 1, 1 here; inside
         // a layer block the same numbers are scaled to a sum of 1.
         EXPECT_EQ(r.s().nsed, 3);
         EXPECT_EQ(r.classes().size(), 3);
         for (const auto& l : r.layers()) {
           EXPECT_EQ(l.class_fractions.vec(), (std::vector<real>{2, 1, 1}));
           EXPECT_EQ(l.composition_method, 4);
           EXPECT_TRUE(l.layer_specified);
         }
       }},
      // Layer blocks.
      {"BED_LAYER_BEGIN\n  THICKNESS 0.2\nBED_LAYER_END\nBED_LAYER_BEGIN\n  THICKNESS 30 cm\nBED_LAYER_END\n"
       "BED_LAYER_BEGIN\n  BED_LAYER_ID 5\n  THICKNESS_DATASET t.h5 T/5\nBED_LAYER_END\n",
       [](R r) {
         // A block without an id takes the next layer, so the first two are layers 1 and 2. The
         // third names layer 5 and stretches the table to five, but bed_layers_number counts the
         // three blocks.
         EXPECT_EQ(r.s().nlayers, 5);
         EXPECT_EQ(r.s().bed_layers_number, 3);
         EXPECT_FLOAT_EQ(r.layers(2).thickness, 0.3f);
         EXPECT_EQ(r.layers(1).thickness_method, 1);
         EXPECT_EQ(r.layers(5).thickness_method, 3);
         EXPECT_EQ(r.layers(5).thickness_file, "t.h5");
         // Layers 3 and 4 came into being just to reach layer 5, and must stay marked as not
         // specified.
         std::vector<bool> given;
         for (const auto& l : r.layers()) given.push_back(l.layer_specified);
         EXPECT_EQ(given, (std::vector<bool>{true, true, false, false, true}));
       }},
      // Comment and blank lines of a layer block, a comment naming a card
      // among them.
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.3\nBED_LAYER_BEGIN\n  FRACTIONS 3 2 1 1\n! LAYER_LIST 1\n\n"
       "  COMPOSITION PERCENT\n# THICKNESS 9\n  GEO_STD_DEV 1.0\nBED_LAYER_END\n",
       [](R r) {
         // The fractions are divided by their sum: 2, 1, 1 over 4 gives 0.5, 0.25, 0.25. A sum of
         // zero cannot be divided by and is one of the fatal stops.
         EXPECT_EQ(r.layers(1).class_fractions.vec(), (std::vector<real>{0.5f, 0.25f, 0.25f}));
         EXPECT_EQ(r.layers(1).composition_method, 6);
         EXPECT_EQ(r.layers(1).sigma, 1.1f);
         // Method 0 shows that "# THICKNESS 9" was skipped as a comment. Had "! LAYER_LIST 1" been
         // read as a card, the run would have stopped on an unknown keyword.
         EXPECT_EQ(r.layers(1).thickness_method, 0);
         EXPECT_TRUE(r.lines().empty());
       }},
      // Percentile datasets: for every layer at the top level, for one layer
      // inside a block; D50 at the top level marks a variable D50.
      {"BED_LAYERS_MAX_NUMBER 2\nD50_DATASET Datasets/D50",
       [](R r) {
         EXPECT_TRUE(r.s().variable_d50);
         for (const auto& l : r.layers()) {
           // The slots of a layer are indexed from 0, while percentile_slot counts from 1: it
           // gives 8 for D50, which is element 7 here. With a path alone on the card, the file is
           // the run's grid file.
           EXPECT_TRUE(l.pct_slots[7].pct_given);
           EXPECT_EQ(l.pct_slots[7].pct_path, "Datasets/D50");
           EXPECT_EQ(l.pct_slots[7].pct_file, r.run->files.grid_file);
         }
       }},
      {"D05_DATASET Datasets/D05\nD95_DATASET Datasets/D95",
       [](R r) {
         EXPECT_EQ(r.layers().size(), 1);
         // The 5th and 95th percentiles hold the first and the last of the 13 slots, so these two
         // catch a table shifted by one.
         EXPECT_TRUE(r.layers(1).pct_slots[0].pct_given);
         EXPECT_TRUE(r.layers(1).pct_slots[12].pct_given);
         EXPECT_FALSE(r.s().variable_d50);
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nBED_LAYER_BEGIN\n  LAYER 2\n  D50_DATASET Datasets/D50\nBED_LAYER_END\n",
       [](R r) {
         // Inside a block the dataset belongs to layer 2 alone, and the run-wide variable_d50 flag
         // stays off.
         EXPECT_FALSE(r.s().variable_d50);
         EXPECT_FALSE(r.layers(1).pct_slots[7].pct_given);
         EXPECT_TRUE(r.layers(2).pct_slots[7].pct_given);
       }},
      {"BED_LAYERS_MAX_NUMBER 2\nCUSTOM_DATASET Datasets/Percentile84",
       [](R r) {
         // The percentile comes from the dataset path, here the 84 at the end of Percentile84. A
         // path ending in a percentile without a slot, such as P25, stops the run.
         for (const auto& l : r.layers()) {
           EXPECT_TRUE(l.pct_slots[10].pct_given);
           EXPECT_EQ(l.pct_slots[10].pct_path, "Datasets/Percentile84");
         }
       }},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the cards themselves identify a failing one.
    SCOPED_TRACE(c.cards);
    sed_run r;
    r.read(c.cards + "\n");
    // An unclaimed keyword means no reader took the card. The check does not end the test, so the
    // row's own checks still run and show what the card failed to do.
    EXPECT_TRUE(r.unclaimed.empty()) << testing::PrintToString(r.unclaimed);
    c.check(r);
  }
}

// The percentile in the keyword needs two characters, so D05 is known and D5 is not. Such a card
// is handed back unclaimed and must not create a layer, unlike D25 or DXY, which are taken as
// percentile cards and then stop the run.
TEST(SedBlocks, ShortPercentileKeywordIsNotClaimed) {
  sed_run r;
  r.read("D5_DATASET Datasets/D5\n");
  EXPECT_EQ(r.unclaimed, (std::vector<std::string>{"D5_DATASET"}));
  EXPECT_TRUE(r.layers().empty());
}

TEST(SedBlocks, FatalStopsOfTheClassAndLayerCards) {
  struct stop_case {
    std::string cards;
    std::vector<std::string> lines;  // compared by token
  };
  // A count larger than the values on its line ends as "Missing Card Value", whether it is 3 sizes
  // with two given or 2000000000 velocities with one. A count or layer id out of range by itself
  // ends as "Invalid Card Value". Limits need at least two numbers, since one bounds no class.
  const std::vector<stop_case> cases = {
      {class_block("  DIAMETER_LIMITS 0.1 0.2\n"),
       {"ERROR: No characteristic grain size specified for sediment size class"}},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nSEDIMENT_FALL_VELOCITY 0.01",
       {"ERROR: Use SEDIMENT_FALL_VELOCITIES for multiple sediment sizes"}},
      {"SEDIMENT_SIZE_CLASS_NUMBER 3\nSEDIMENT_SIZE_CLASS_DIAMETERS 2 0.1 0.2",
       {"ERROR: Number of sediment classes is defined incorrectly", "Check card: SEDIMENT_SIZE_CLASS_DIAMETER"}},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.3\nSEDIMENT_SIZE_CLASS_FRACTIONS 2 0.5 0.5",
       {"ERROR: Number of sediment classes is defined incorrectly", "Check card: SEDIMENT_SIZE_CLASS_DIAMETER"}},
      {"BED_COMPOSITION_INPUT D16_D50_D84\nBED_LAYER_BEGIN\n  THICKNESS 0.1\nBED_LAYER_END",
       {"ERROR: Problem specify sediment bed layers", "Bed layer 1 already specified"}},
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2 0.3\nBED_LAYER_BEGIN\n  FRACTIONS 2 1 1\nBED_LAYER_END",
       {"ERROR: Number of sediment classes is defined incorrectly", "Check card: SEDIMENT_SIZE_CLASS_DIAMETER"}},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n  FRACTIONS 2 1\nBED_LAYER_END",
       {"ERROR: Could not read sediment size class fractions", "for bed layer 1"}},
      {"MULTIPLE_GRAIN_SIZES 2 0.1 0.2\nBED_LAYER_BEGIN\n  FRACTIONS 2 0 0\nBED_LAYER_END",
       {"ERROR: Sediment size class fractions sum to zero", "for bed layer 1"}},
      // A count the line does not back, a count below what a list needs.
      {"MULTIPLE_GRAIN_SIZES 3 0.1 0.2",
       {"ERROR: Invalid Card Specification:", "MULTIPLE_GRAIN_SIZES 3 0.1 0.2", "Missing Card Value"}},
      {"SEDIMENT_FALL_VELOCITIES 2000000000 0.01",
       {"ERROR: Invalid Card Specification:", "SEDIMENT_FALL_VELOCITIES 2000000000 0.01", "Missing Card Value"}},
      {"BED_LAYERS_MAX_NUMBER 2000000000",
       {"ERROR: Invalid Card Specification:", "BED_LAYERS_MAX_NUMBER 2000000000", "Invalid Card Value"}},
      {"BED_LAYER_BEGIN\n  LAYER_ID 123456789\nBED_LAYER_END",
       {"ERROR: Invalid Card Specification:", "LAYER_ID 123456789", "Invalid Card Value"}},
      {"SEDIMENT_SIZE_CLASS_NUMBER 99999", {"ERROR: Invalid Card Specification:", "SEDIMENT_SIZE_CLASS_NUMBER 99999"}},
      {"SEDIMENT_SIZE_CLASS_LIMITS 1 0.1",
       {"ERROR: Invalid Card Specification:", "SEDIMENT_SIZE_CLASS_LIMITS 1 0.1", "Invalid Card Value"}},
      {"BED_LAYERS_THICKNESS 0", {"ERROR: Invalid Card Specification:", "BED_LAYERS_THICKNESS 0", "Invalid Card Value"}},
      {"BED_LAYER_BEGIN\n  LAYER_ID 0\nBED_LAYER_END",
       {"ERROR: Invalid Card Specification:", "LAYER_ID 0", "Invalid Card Value"}},
      {class_block("  DIAMETER_LIMITS 0.1\n"),
       {"ERROR: Invalid Card Specification:", "DIAMETER_LIMITS 0.1", "Missing Card Value"}},
      // Percentiles without a slot.
      {"D25_DATASET Datasets/D25",
       {"ERROR: Unsupported percentile dataset:", "D25_DATASET Datasets/D25", "Percentile: 25"}},
      {"DXY_DATASET Datasets/D", {"ERROR: Unsupported percentile dataset:", "DXY_DATASET Datasets/D", "Percentile: XY"}},
      {"CUSTOM_DATASET Datasets/P25",
       {"ERROR: Unsupported percentile dataset:", "CUSTOM_DATASET Datasets/P25", "Percentile: 25"}},
      // A block read to the end of the card file without its end line.
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n",
       {"ERROR: Block not closed: SEDIMENT_SIZE_CLASS_BEGIN", "The card file ends before SEDIMENT_SIZE_CLASS_END"}},
      {"BED_LAYER_BEGIN\n  THICKNESS 0.2\n",
       {"ERROR: Block not closed: BED_LAYER_BEGIN", "The card file ends before BED_LAYER_END"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    sed_run r;
    // This must end the test on failure: the last check takes the final console line, and a run
    // that did not stop may have printed none.
    ASSERT_TRUE(r.read_stops(c.cards + "\n"));
    EXPECT_TRUE(has_tokens(r.lines(), c.lines)) << testing::PrintToString(r.lines());
    EXPECT_NE(r.lines().back().find("Press Enter to continue."), std::string::npos);
  }
}

// A line a block does not know, a word that names none of a block card's
// options, and a block whose cards end before its end line each stop the
// run naming the line: nothing the user wrote inside a block is passed over.
TEST(SedBlocks, WhatABlockDoesNotKnowStopsTheRun) {
  struct stop_case {
    std::string cards;
    // Unlike in the test above, indentation and line order count here, so a changed message text
    // must be changed here to the letter.
    std::vector<std::string> lines;  // exact, consecutive
  };
  const std::vector<stop_case> cases = {
      {sized_class("0.2", "  COLOUR red\n"),
       {"ERROR: Unknown keyword in a SEDIMENT_SIZE_CLASS_BEGIN block: COLOUR", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: NAME, SHAPE"}},
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n\n! note\nSEDIMENT_SIZE_CLASS_ED\nSEDIMENT_DENSITY 2600\n",
       {"ERROR: Unknown keyword in a SEDIMENT_SIZE_CLASS_BEGIN block: SEDIMENT_SIZE_CLASS_ED",
        "  Line 5 of case.xrcards",
        "  Nearest keyword of the block: SEDIMENT_SIZE_CLASS_END"}},
      // A block without its end line meets the next card.
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\nSEDIMENT_DENSITY 2600\n",
       {"ERROR: Unknown keyword in a SEDIMENT_SIZE_CLASS_BEGIN block: SEDIMENT_DENSITY", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: DIAMETER, DIAMETER_LIMITS, SHIELDS"}},
      {"BED_LAYER_BEGIN\n  THICKNESS 0.2\n  LAYER_LIST 1\nBED_LAYER_END\n",
       {"ERROR: Unknown keyword in a BED_LAYER_BEGIN block: LAYER_LIST", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: LAYER_ID"}},
      {"BED_LAYER_BEGIN\n# a comment\n  THICKNESS 0.2\nBED_LAYER_ENDS\n",
       {"ERROR: Unknown keyword in a BED_LAYER_BEGIN block: BED_LAYER_ENDS", "  Line 4 of case.xrcards",
        "  Nearest keyword of the block: BED_LAYER_END"}},
      // Option words of the block cards.
      {sized_class("0.2", "  FALL_VELOCITY_FORMULA STOKES\n"),
       {"ERROR: Invalid Sediment Fall Velocity Formula", "  Unknown word: STOKES", "  Line 3 of case.xrcards",
        "  The card's words, nearest first: SOULSBY, WU"}},
      {sized_class("0.2", "  CRITICAL_SHEAR_FORMULA wu\n"),
       {"ERROR: Invalid Sediment Critical Shear Stress Formula", "  Unknown word: wu", "  Line 3 of case.xrcards",
        "  The card's words, nearest first: WU, SOULSBY"}},
      {"BED_LAYER_BEGIN\n  COMPOSITION D60_SIGMA\nBED_LAYER_END\n",
       {"ERROR: Unknown bed composition input: D60_SIGMA", "  Line 2 of case.xrcards",
        "  The card's words, nearest first: D50_SIGMA, D16_D50_D84, D35_D50_D90, PERCENTILES, FRACTIONS_DATASET, "
        "SIZE_CLASS_FRACTIONS"}},
      {"BED_LAYER_BEGIN\n  BED_COMPOSITION_INPUT NONE\nBED_LAYER_END\n",
       {"ERROR: Unknown bed composition input: NONE", "  Line 2 of case.xrcards",
        "  The card's words, nearest first: D50_SIGMA, PERCENTILES, D16_D50_D84, D35_D50_D90, FRACTIONS_DATASET, "
        "SIZE_CLASS_FRACTIONS"}},
      // The same option words on the cards for every class or layer.
      {sized_class("0.1") + "SEDIMENT_FALL_VEL_FORM XX\n",
       {"ERROR: Invalid Sediment Fall Velocity Formula", "  Unknown word: XX", "  Line 4 of case.xrcards",
        "  The card's words, nearest first: WU, SOULSBY"}},
      {"BED_COMPOSITION_INPUT D5O_SIGMA\n",
       {"ERROR: Unknown bed composition input: D5O_SIGMA", "  Line 1 of case.xrcards",
        "  The card's words, nearest first: D50_SIGMA, D16_D50_D84, D35_D50_D90, PERCENTILES, FRACTIONS_DATASET, "
        "SIZE_CLASS_FRACTIONS"}},
      {"BED_LAYERS_MAX_NUMBER 2\nBED_LAYER_THICKNESS_INPUT LAYER_THICKNESSES\n",
       {"ERROR: Unknown bed layer thickness input: LAYER_THICKNESSES", "  Line 2 of case.xrcards",
        "  The card's words, nearest first: LAYER_THICKNESS, LAYER_DATASET, CONSTANT"}},
      {"BED_LAYER_BEGIN\n  D50_DATASET \"\"\nBED_LAYER_END\n",
       {"ERROR: Could not read dataset card: D50_DATASET", "  Line 2 of case.xrcards",
        "  It names no file and dataset path"}},
      // The cards end inside a block.
      {"SEDIMENT_SIZE_CLASS_BEGIN\n  DIAMETER 0.2\n",
       {"ERROR: Block not closed: SEDIMENT_SIZE_CLASS_BEGIN", "  The card file ends before SEDIMENT_SIZE_CLASS_END",
        "  The block begins on line 1 of case.xrcards"}},
      {"MULTIPLE_GRAIN_SIZES 1 0.2\nBED_LAYER_BEGIN\n  THICKNESS 0.2\n",
       {"ERROR: Block not closed: BED_LAYER_BEGIN", "  The card file ends before BED_LAYER_END",
        "  The block begins on line 2 of case.xrcards"}},
      // The end of the cards is no end of a block.
      {"BED_LAYER_BEGIN\n  THICKNESS 0.2\nEND_PARAMETERS\nBED_LAYER_END\n",
       {"ERROR: Unknown keyword in a BED_LAYER_BEGIN block: END_PARAMETERS", "  Line 3 of case.xrcards",
        "  Nearest keyword of the block: D50_DATASET, D05_DATASET, D10_DATASET, D16_DATASET, "
        "D20_DATASET, D30_DATASET, D35_DATASET, D40_DATASET, D65_DATASET, D75_DATASET, D84_DATASET, D90_DATASET, "
        "D95_DATASET"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    sed_run r;
    // The cards go in as written, with no newline added, since every row ends in its own.
    EXPECT_TRUE(r.read_stops(c.cards));
    EXPECT_TRUE(r.console_has(c.lines)) << testing::PrintToString(r.lines());
  }
}

// A long block is read to its end line: nothing of it reaches the card loop.
TEST(SedBlocks, LongBlocksAreReadToTheirEndLine) {
  sed_run r;
  std::string body;
  // Twelve comment lines make one body. The class block holds it once and the layer block three
  // times, so 36 comment lines stand before THICKNESS, enough to show a reader that gives up after
  // a fixed number of lines.
  for (int i = 0; i < 12; ++i) body += "! comment " + std::to_string(i) + "\n";
  r.read(class_block(body + "  DIAMETER 0.3\n") + "BED_LAYER_BEGIN\n" + body + body + body +
         "  THICKNESS 0.4\nBED_LAYER_END\nSEDIMENT_DENSITY 2600\n");
  // If a block were left too early, its remaining cards or its end line would turn up here as
  // unclaimed keywords. The density card after the blocks shows that the card loop carries on at
  // the right line.
  EXPECT_TRUE(r.unclaimed.empty());
  EXPECT_EQ(r.classes(1).diameter, 0.3f);
  EXPECT_EQ(r.layers(1).thickness, 0.4f);
  EXPECT_EQ(r.s().sediment_density, 2600.0f);
}

}  // namespace
