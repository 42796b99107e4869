#include <gtest/gtest.h>

#include "frame/card_reference.h"
#include "frame/card_values.h"
#include "frame/diag_cards.h"
#include "support/diag_capture.h"

using namespace xur;
using xur::test::as_written;
using xur::test::captured_diag;

namespace {

// A card file holding the one line, positioned on it.
card_stream card_of(const std::string& line) {
  card_stream c;
  c.open_text(line + "\nNEXT_CARD 1\n", "case.xrcards");
  c.next_line();
  return c;
}

}  // namespace

TEST(CardValues, KeywordIsTheFirstItemCutTo37Characters) {
  EXPECT_EQ(card_keyword("  HYDRO_TIMESTEP 60"), "HYDRO_TIMESTEP");
  EXPECT_EQ(card_keyword("KEY,5"), "KEY");
  EXPECT_EQ(card_keyword("'MY CARD' 5"), "MY CARD");
  EXPECT_EQ(card_keyword(std::string(40, 'K') + " 1"), std::string(37, 'K'));
  EXPECT_EQ(card_keyword(""), "");
  EXPECT_EQ(card_keyword(",5 x"), ",5");  // not an item: the first word as it stands
  EXPECT_EQ(card_keyword("'open 5"), "'open");
}

TEST(CardValues, ScalarValuesUnitsAndStatuses) {
  struct scalar_case {
    const char* line;
    const char* default_unit;
    const char* target_unit;
    double value;
    int status;
  };
  const std::vector<scalar_case> cases = {
      {"GRID_ORIGIN_X 100", "m", "m", 100, -1},
      {"GRID_ORIGIN_X 100 m", "m", "m", 100, 0},
      {"DURATION_RAMP 2", "days", "hrs", 48, -1},
      {"DURATION_RAMP 12 hrs", "days", "hrs", 12, 0},
      {"DURATION_RAMP 0.5 ! half a day", "days", "hrs", 12, 0},
      {"DURATION_RAMP 0.5 #note", "days", "hrs", 12, 0},
      {"VELOCITY_MAX 2 knots", "m/s", "m/s", 1.028888, 0},
      {"VELOCITY_MAX, 2, 'knots'", "m/s", "m/s", 1.028888, 0},
      // Unit words are read whole, however long.
      {"VELOCITY_MAX 3 meter/second", "m/s", "m/s", 3, 0},
      {"VELOCITY_MAX 36 kilometers/hour", "m/s", "m/s", 10.000008, 0},
      {"GRID_ORIGIN_X -9999", "m", "m", -9999, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    real v = 7;
    EXPECT_EQ(card_scalar(io.diag, card, c.default_unit, c.target_unit, v), c.status);
    EXPECT_NEAR(v, c.value, 1e-5 * std::abs(c.value));
    EXPECT_TRUE(io.lines().empty());
  }
}

TEST(CardValues, ScalarFailuresStopTheRunAndKeepTheValue) {
  struct failure_case {
    const char* line;
    const char* unit;
    std::vector<std::string> lines;
  };
  const std::vector<failure_case> cases = {
      {"HYDRO_TIMESTEP 6O", "sec",
       {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP 6O", "  Invalid Card Value", "  Line 1 of case.xrcards",
        "  The card takes a number, alone (in sec) or with a unit word after a blank: 2 sec"}},
      {"HYDRO_TIMESTEP", "sec", {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP", "  Missing Card Value"}},
      {"HYDRO_TIMESTEP /", "sec", {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP /", "  Missing Card Value"}},
      // A unit word glued to its number reads as no number.
      {"CONSTANT_GRAIN_SIZE 0.2mm", "mm",
       {"", "ERROR: Invalid Card Specification: ", "CONSTANT_GRAIN_SIZE 0.2mm", "  Invalid Card Value",
        "  Line 1 of case.xrcards", "  The card takes a number, alone (in mm) or with a unit word after a blank: 2 mm"}},
      {"HYDRO_TIMESTEP 5 'sec", "sec",
       {"", "ERROR: Invalid Card Specification: ", "HYDRO_TIMESTEP 5 'sec", "  Invalid Card Value"}},
      {"DURATION_RUN 2 fortnights", "hrs",
       {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: fortnights",
        "  Card: DURATION_RUN 2 fortnights", "  Line 1 of case.xrcards", "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      // An unknown word is named with the nearest words of the card's kind.
      {"DURATION_RUN 2 mins", "hrs",
       {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: mins", "  Card: DURATION_RUN 2 mins",
        "  Line 1 of case.xrcards", "  Nearest unit word of the card's kind: min", "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      // The word is read whole: a speed is no length.
      {"WSE_MAX 3 kilometers/hour", "m",
       {"", "ERROR: Unit conversion error", "   \"To\" and \"from\" units do not match", "    \"To\" Units: m",
        "    \"From\" Units: kilometers/hour", "  Card: WSE_MAX 3 kilometers/hour", "  Line 1 of case.xrcards", "  The card's unit words: um, mm, cm, m, km, in, ft, yd (other spellings of each: docs/cards.md, Units)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    real v = 7;
    EXPECT_THROW(card_scalar(io.diag, card, c.unit, c.unit, v), fatal_stop);
    EXPECT_EQ(io.file(), as_written(c.lines));
    EXPECT_EQ(v, 7.0f);
    // The reader never moved to the next line.
    EXPECT_EQ(card.line(), c.line);
  }
}

// A value that is a float in its own unit may not be one in the caller's:
// it stops like any value that cannot be read, and nothing is stored.
TEST(CardValues, ScalarValuesBeyondTheFloatRangeAfterConversionStop) {
  struct row {
    const char* line;
    const char* default_unit;
    const char* target_unit;
  };
  const row rows[] = {
      {"GRID_ORIGIN_X 3e38 km", "m", "m"},
      {"GRID_ANGLE 3e38 rad", "deg", "deg"},
      {"DURATION_RAMP 3e38 days", "days", "hrs"},
      {"DURATION_RAMP 3e38", "days", "hrs"},
      {"HYDRO_TIMESTEP 3e38 yrs", "sec", "sec"},
      {"HYDRO_TIMESTEP -3e38 yrs", "sec", "sec"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.line);
    captured_diag io;
    card_stream card = card_of(r.line);
    real v = 7;
    EXPECT_THROW(card_scalar(io.diag, card, r.default_unit, r.target_unit, v), fatal_stop);
    EXPECT_EQ(io.file(), as_written({"", "ERROR: Invalid Card Specification: ", r.line, "  Invalid Card Value"}));
    EXPECT_EQ(v, 7.0f);
  }
  // The largest values that stay floats are kept.
  captured_diag io;
  real v = 0;
  card_stream card = card_of("GRID_ORIGIN_X 3e35 km");
  card_scalar(io.diag, card, "m", "m", v);
  EXPECT_FLOAT_EQ(v, 3e38f);
}

TEST(CardValues, ByteOrderMarkBeforeTheFirstCardIsSkipped) {
  card_stream c;
  c.open_text("\xEF\xBB\xBFGRID_FILE case.h5\n\xEF\xBB\xBFNEXT 1\n");
  ASSERT_TRUE(c.next_line());
  EXPECT_EQ(c.keyword(), "GRID_FILE");
  EXPECT_EQ(c.line(), "GRID_FILE case.h5");
  // Only at the start of the file: elsewhere the bytes stay as they are.
  ASSERT_TRUE(c.next_line());
  EXPECT_EQ(c.keyword(), "\xEF\xBB\xBFNEXT");
}

TEST(CardValues, BooleanValues) {
  struct boolean_case {
    const char* line;
    bool start;
    bool value;
    int status;
  };
  const std::vector<boolean_case> cases = {
      {"DEBUG_MODE ON", false, true, 0},   {"DEBUG_MODE on", false, true, 0},
      {"DEBUG_MODE On", false, true, 0},   {"DEBUG_MODE ONLY", false, true, 0},
      {"DEBUG_MODE OFF", true, false, 0},  {"DEBUG_MODE 'off'", true, false, 0},
      {"DEBUG_MODE OF", true, true, -2},   {"DEBUG_MODE YES", false, false, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    bool v = c.start;
    EXPECT_EQ(card_boolean(io.diag, card, v), c.status);
    EXPECT_EQ(v, c.value);
    if (c.status == -2) {
      EXPECT_EQ(io.file(), as_written({"", "WARNING: Invalid value for card: ", "DEBUG_MODE",
                                        "  Value must be either ON or OFF", "  Line 1 of case.xrcards", ""}));
    } else {
      EXPECT_TRUE(io.file().empty());
    }
  }
}

TEST(CardValues, BooleanWithoutValueStopsAndNeverTakesTheNextLine) {
  captured_diag io;
  card_stream card;
  card.open_text("DEBUG_MODE\nON\n", "case.xrcards");
  card.next_line();
  bool v = false;
  EXPECT_THROW(card_boolean(io.diag, card, v), fatal_stop);
  EXPECT_EQ(io.file(),
            as_written(
                {"", "ERROR: Could not read XUR-Flow Control file card: ", "DEBUG_MODE", "  Line 1 of case.xrcards"}));
  EXPECT_FALSE(v);
  ASSERT_TRUE(card.next_line());
  EXPECT_EQ(card.line(), "ON");
}

TEST(CardValues, DatasetReferences) {
  xur::test::scratch_dir dir("dataset");
  dir.write("grid.h5", "");
  dir.write("x.dat", "");
  dir.write("g.H5", "");
  dir.write("under/sub.h5", "");
  const std::string prefix = dir.path() + "/under/";
  struct dataset_case {
    std::string line;
    std::string file;
    std::string dataset;
  };
  const std::vector<dataset_case> cases = {
      // A dataset path inside the default file; neither file is looked for.
      {"BATHYMETRY_DATASET Datasets/Depth", "defaults_mp.h5", "Datasets/Depth"},
      {"BATHYMETRY_DATASET " + dir.file("grid.h5") + " Datasets/Depth", dir.file("grid.h5"), "Datasets/Depth"},
      {"BATHYMETRY_DATASET \"" + dir.file("grid.h5") + "\", 'Data sets/Depth'", dir.file("grid.h5"), "Data sets/Depth"},
      {"BATHYMETRY_DATASET " + dir.file("x.dat"), dir.file("x.dat"), "as set"},
      // Only a lower-case h5 extension reads a dataset path.
      {"BATHYMETRY_DATASET " + dir.file("g.H5") + " Datasets/Depth", dir.file("g.H5"), "as set"},
      // Not found as written: looked for under the path prefix.
      {"BATHYMETRY_DATASET sub.h5 Datasets/Depth", prefix + "sub.h5", "Datasets/Depth"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    std::string file = "as set", dataset = "as set";
    card_dataset(io.diag, card, "defaults_mp.h5", prefix, file, dataset);
    EXPECT_EQ(file, c.file);
    EXPECT_EQ(dataset, c.dataset);
  }
  struct failure_case {
    std::string line;
    std::vector<std::string> lines;
  };
  const std::vector<failure_case> failures = {
      // Where the file was looked for last, made absolute, and the card.
      {"BATHYMETRY_DATASET none.h5 Datasets/Depth",
       {"", "ERROR: Could not find file: ", prefix + "none.h5",
        "  No such file: " + prefix + "none.h5 (named by BATHYMETRY_DATASET)"}},
      {"BATHYMETRY_DATASET",
       {"", "ERROR: Could not read dataset card: ", "BATHYMETRY_DATASET", "  Line 1 of case.xrcards"}},
      {"BATHYMETRY_DATASET sub.h5",
       {"", "ERROR: Could not read dataset card: ", "BATHYMETRY_DATASET", "  Line 1 of case.xrcards",
        "  The file sub.h5 names no dataset: its path in the file follows the file's name"}},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    std::string file, dataset;
    EXPECT_THROW(card_dataset(io.diag, card, "defaults_mp.h5", prefix, file, dataset), fatal_stop);
    EXPECT_EQ(io.file(), as_written(c.lines));
  }
}

TEST(CardValues, DateAndTime) {
  captured_diag io;
  card_date_time t = card_datetime(io.diag, card_of("STARTING_DATE_TIME 2014-05-06 13:30:00"));
  EXPECT_EQ(t.year, 2014);
  EXPECT_EQ(t.month, 5);
  EXPECT_EQ(t.day, 6);
  EXPECT_EQ(t.hour, 13);
  EXPECT_EQ(t.minute, 30);
  EXPECT_EQ(t.second, 0);
  // A field of blanks reads as 0.
  t = card_datetime(io.diag, card_of("STARTING_DATE_TIME 2014-12-06 23: 5:"));
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 5);
  EXPECT_EQ(t.second, 0);
  // The last day of February in leap years and others (the Gregorian
  // rule: 1900 was none, 2000 was one), and the last second of a day.
  for (const char* line : {"STARTING_DATE_TIME 2016-02-29 23:59:59", "STARTING_DATE_TIME 2000-02-29 00:00:00",
                           "STARTING_DATE_TIME 2014-04-30 12:00:00", "STARTING_DATE_TIME 2014-12-31 00:00:00"}) {
    SCOPED_TRACE(line);
    captured_diag ok;
    EXPECT_NO_THROW(card_datetime(ok.diag, card_of(line)));
  }
  // A date or time that is none: never carried into the next field.
  for (const char* line :
       {"STARTING_DATE_TIME 2014-13-45 25:61:61", "STARTING_DATE_TIME 2014-02-29 00:00:00",
        "STARTING_DATE_TIME 1900-02-29 00:00:00", "STARTING_DATE_TIME 2014-04-31 00:00:00",
        "STARTING_DATE_TIME 2014-00-10 00:00:00", "STARTING_DATE_TIME 2014-01-00 00:00:00",
        "STARTING_DATE_TIME 2014-01-01 24:00:00", "STARTING_DATE_TIME 2014-01-01 00:60:00",
        "STARTING_DATE_TIME 2014-01-01 00:00:60", "STARTING_DATE_TIME 2014-01-01 -1:00:00"}) {
    SCOPED_TRACE(line);
    captured_diag bad;
    EXPECT_THROW(card_datetime(bad.diag, card_of(line)), fatal_stop);
    EXPECT_EQ(bad.file(), as_written({"", std::string("ERROR: Not a date and time of day: ") + line,
                                      "  Line 1 of case.xrcards",
                                      "  STARTING_DATE_TIME takes a date YYYY-MM-DD (month 1 to 12, day within its "
                                      "month) and a time hh:mm:ss (hours 0 to 23, minutes and seconds 0 to 59)"}));
  }

  struct failure_case {
    const char* line;
    const char* second_line;
  };
  const std::vector<failure_case> failures = {
      {"STARTING_DATE_TIME 2014-5-6 13:30:00", "STARTING_DATE_TIME 2014-5-6 13:30:00"},
      {"STARTING_DATE_TIME 2014-05-06", "STARTING_DATE_TIME 2014-05-06"},
      {"S-D 2014-05-06 13:30:00", "S-D 2014-05-06 13:30:00"},
      {"STARTING_DATE_TIME 2014-05-06 1h:30:00", "1h:30:00"},
  };
  for (const auto& c : failures) {
    SCOPED_TRACE(c.line);
    captured_diag bad;
    EXPECT_THROW(card_datetime(bad.diag, card_of(c.line)), fatal_stop);
    EXPECT_EQ(bad.file(), as_written({"", "ERROR: Could not read date: ", c.second_line}));
  }
}

TEST(CardValues, PlainValuesStopWhenMissingOrUnreadable) {
  captured_diag io;
  int level = 0;
  card_integer(io.diag, card_of("DIAGNOSTIC_LEVEL 3"), level);
  EXPECT_EQ(level, 3);
  real version = 0;
  card_real(io.diag, card_of("XUR_VERSION 3.8"), version);
  EXPECT_FLOAT_EQ(version, 3.8f);
  std::string word;
  card_word(io.diag, card_of("DIAGNOSTIC_FILE 'logs/my diag.txt'"), word);
  EXPECT_EQ(word, "logs/my diag.txt");

  captured_diag bad;
  EXPECT_THROW(card_integer(bad.diag, card_of("DIAGNOSTIC_LEVEL 3.5"), level), fatal_stop);
  EXPECT_THROW(card_word(bad.diag, card_of("DIAGNOSTIC_FILE"), word), fatal_stop);
  EXPECT_EQ(bad.file(), as_written({"", "ERROR: Invalid Card Specification: ", "DIAGNOSTIC_LEVEL 3.5",
                                     "  Invalid Card Value", "", "ERROR: Invalid Card Specification: ",
                                     "DIAGNOSTIC_FILE", "  Missing Card Value"}));
  EXPECT_EQ(level, 3);
}

// A unit word after a plain number is never dropped: the card's row gives
// the number's unit; a word of that kind is converted to it, and a unit of
// another kind (or any unit after a number of no kind) stops the run.
TEST(CardValues, UnitWordsAfterPlainNumbersAreConvertedOrStop) {
  static constexpr card_ref rows[] = {
      {"TIME_SERIES_INCREMENT", "", card_value::real, "sec", "", "Interval (s)."},
      {"EDDY_VISCOSITY_CONSTANT", "", card_value::real, "", "1e-6", "A coefficient."},
      {"SMOOTH_HOURS", "SMOOTH_H", card_value::integer, "hrs", "0", "Whole hours."},
      {"WATER_TEMPERATURE", "", card_value::real, "C", "15", "Temperature."},
  };
  const card_references refs = {{table_of(rows)}};
  struct real_case {
    const char* line;
    double value;
  };
  const real_case converted[] = {
      {"TIME_SERIES_INCREMENT 10 min", 600},
      {"TIME_SERIES_INCREMENT 10 MIN", 600},
      {"TIME_SERIES_INCREMENT 1.5 hrs ! every ninety minutes", 5400},
      {"TIME_SERIES_INCREMENT 10 s", 10},
      {"TIME_SERIES_INCREMENT 10", 10},
      {"TIME_SERIES_INCREMENT 10 ! min", 10},   // a comment, however it goes on
      {"EDDY_VISCOSITY_CONSTANT 1 every_cell", 1},  // a note after a number that takes no unit
      {"TIME_SERIES_INCREMENT 10 !mins", 10},
      {"TIME_SERIES_INCREMENT 10 /min", 10},    // a slash ends the values
      {"EDDY_VISCOSITY_CONSTANT 1 - coefficient", 1},  // "-" stands for no unit
      {"WATER_TEMPERATURE 68 f", 20},
  };
  for (const real_case& c : converted) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    card.use_references(&refs);
    real v = 7;
    card_real(io.diag, card, v);
    EXPECT_NEAR(v, c.value, 1e-5 * c.value);
    EXPECT_TRUE(io.lines().empty());
  }
  {
    captured_diag io;
    card_stream card = card_of("SMOOTH_H 2 days");
    card.use_references(&refs);
    int n = 0;
    card_integer(io.diag, card, n);
    EXPECT_EQ(n, 48);
  }

  {
    // A card file of another run (a parent's), read without the references:
    // its words after a number are left alone.
    captured_diag io;
    card_stream card = card_of("EDDY_VISCOSITY_CONSTANT 1 cm");
    real v = 7;
    card_real(io.diag, card, v);
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(io.lines().empty());
  }

  struct stop_case {
    const char* line;
    bool integer;
    std::vector<std::string> lines;
  };
  const std::vector<stop_case> stops = {
      {"EDDY_VISCOSITY_CONSTANT 1 cm", false,
       {"", "ERROR: Invalid Card Specification: ", "EDDY_VISCOSITY_CONSTANT 1 cm", "  Line 1 of case.xrcards",
        "  Unit word cm does not fit this card",
        "  The card takes a number without a unit word"}},
      {"TIME_SERIES_INCREMENT 10 m", false,
       {"", "ERROR: Invalid Card Specification: ", "TIME_SERIES_INCREMENT 10 m", "  Line 1 of case.xrcards",
        "  Unit word m does not fit this card", "  The card's unit is sec", "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      // After a number that takes a unit, a word that is no unit can only
      // have been meant as one: it stops, naming the near words.
      {"TIME_SERIES_INCREMENT 10 mins", false,
       {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: mins",
        "  Card: TIME_SERIES_INCREMENT 10 mins", "  Line 1 of case.xrcards", "  Nearest unit word of the card's kind: min", "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      {"TIME_SERIES_INCREMENT 10 every_cell", false,
       {"", "ERROR: Unit conversion error", "    Unknown \"from\" unit type: every_cell",
        "  Card: TIME_SERIES_INCREMENT 10 every_cell", "  Line 1 of case.xrcards", "  The card's unit words: s, min, h, d, w, y (other spellings of each: docs/cards.md, Units)"}},
      // A card that no reference knows takes no unit word either.
      {"UNKNOWN_CARD 3 ft", false,
       {"", "ERROR: Invalid Card Specification: ", "UNKNOWN_CARD 3 ft", "  Line 1 of case.xrcards", "  Unit word ft does not fit this card",
        "  The card takes a number without a unit word"}},
      // A whole number stays whole.
      {"SMOOTH_HOURS 30 min", true,
       {"", "ERROR: Invalid Card Specification: ", "SMOOTH_HOURS 30 min", "  Invalid Card Value"}},
  };
  for (const stop_case& c : stops) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    card.use_references(&refs);
    real v = 7;
    int n = 7;
    if (c.integer) {
      EXPECT_THROW(card_integer(io.diag, card, n), fatal_stop);
    } else {
      EXPECT_THROW(card_real(io.diag, card, v), fatal_stop);
    }
    EXPECT_EQ(io.file(), as_written(c.lines));
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(n, 7);
  }
}

// A card's range, from its row: a value outside stops naming the card's
// line, its place, the value and the range; the edges themselves are in.
TEST(CardValues, ValuesOutsideTheCardsRangeStop) {
  static constexpr card_ref rows[] = {
      {"PERIOD", "", card_value::real, "s", "", "A period.", {}, {}, {}, card_range::positive},
      {"VISCOSITY", "", card_value::real, "", "", "A viscosity.", {}, {}, {}, card_range::at_least_zero},
      {"SHARE", "", card_value::real, "", "", "A share.", {}, {}, {}, card_range::fraction},
      {"COUNT", "", card_value::integer, "", "", "A count.", {}, {}, {}, card_range::count},
      {"LEVEL", "", card_value::real, "m", "", "A level."},
      // Two rows of one keyword in different blocks with different ranges:
      // neither is taken for the other.
      {"WIDTH", "", card_value::real, "m", "", "A width.", {}, "A_BEGIN", {}, card_range::positive},
      {"WIDTH", "", card_value::real, "m", "", "A width.", {}, "B_BEGIN"},
  };
  const card_references refs = {{table_of(rows)}};
  struct range_case {
    const char* line;
    const char* takes;  // the range a stop names; null when the value is taken
  };
  const range_case cases[] = {
      {"PERIOD 0.001", nullptr},
      {"PERIOD 0", "more than 0"},
      {"PERIOD -2 min", "more than 0"},
      {"VISCOSITY 0", nullptr},
      {"VISCOSITY -0.5", "0 or more"},
      {"SHARE 0", nullptr},
      {"SHARE 1", nullptr},
      {"SHARE 1.01", "0 to 1"},
      {"SHARE -0.01", "0 to 1"},
      {"COUNT 0", nullptr},
      {"COUNT -1", "a whole count, 0 or more"},
      {"LEVEL -1e30", nullptr},
      {"WIDTH -1", nullptr},
  };
  for (const range_case& c : cases) {
    SCOPED_TRACE(c.line);
    captured_diag io;
    card_stream card = card_of(c.line);
    card.use_references(&refs);
    real v = 7;
    int n = 7;
    const bool integer = std::string(c.line).rfind("COUNT", 0) == 0;
    const auto read = [&] { integer ? card_integer(io.diag, card, n) : card_real(io.diag, card, v); };
    if (c.takes == nullptr) {
      EXPECT_NO_THROW(read());
      continue;
    }
    EXPECT_THROW(read(), fatal_stop);
    const std::string line = c.line;
    const std::string value = line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1);
    EXPECT_EQ(io.file(), as_written({"", "ERROR: Card value out of range: " + line, "  Line 1 of case.xrcards",
                                     "  " + card.keyword() + " takes " + c.takes + "; the value read is " +
                                         (line == "PERIOD -2 min" ? std::string("-120") : value)}));
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(n, 7);
  }
}

// A value kept within bounds by design is used so, and said once.
TEST(CardValues, ClampedValuesAreUsedAndSaid) {
  captured_diag io;
  const card_stream card = card_of("DAMPING 1000");
  EXPECT_EQ(card_clamped(io.diag, card, 1000.0f, 0.0f, 100.0f), 100.0f);
  EXPECT_EQ(card_clamped(io.diag, card, -1, 1, 3), 1);
  EXPECT_EQ(io.file(), as_written({"", "WARNING: Card value replaced: DAMPING 1000", "  Line 1 of case.xrcards",
                                   "  DAMPING takes 0 to 100: the run uses 100", "", "",
                                   "WARNING: Card value replaced: DAMPING 1000", "  Line 1 of case.xrcards",
                                   "  DAMPING takes 1 to 3: the run uses 1", ""}));
  // A value within them is kept bit for bit, without a word.
  captured_diag quiet;
  EXPECT_EQ(card_clamped(quiet.diag, card, 0.7f, 0.5f, 1.0f), 0.7f);
  EXPECT_EQ(card_clamped(quiet.diag, card, 3, 1, 3), 3);
  EXPECT_TRUE(quiet.file().empty());
}

// The walk of a block: which lines are its own and count toward its limit
// (of 3 here), where it ends, what it hands back, and its stops. The reader
// walks an INNER block of its own (whose lines are not the outer block's),
// hands a CARD line back and knows no BAD keyword.
TEST(CardValues, BlockWalkCountsItsOwnLinesUpToItsLimit) {
  struct walk_case {
    const char* name;
    std::string text;  // the lines after the begin line
    block_count counting;
    std::vector<std::string> taken;  // what the reader was handed, in order
    std::vector<std::string> stop;   // the stop's lines; empty when the block ends
  };
  const std::vector<walk_case> cases = {
      {"comments and blank lines count; the end may follow the limit", "! c\n\nX 1\nB_END\n",
       block_count::every_line, {"X"}, {}},
      {"a line past the limit stops", "! c\n\nX 1\nY 2\nB_END\n", block_count::every_line, {"X"},
       {"ERROR: B_BEGIN block without B_END in its 3 lines", "  The block begins on line 1 of t.xrcards",
        "  Line 5 of t.xrcards is past the limit"}},
      {"blank lines aside", "! c\n\n\nX 1\nY 2\nB_END\n", block_count::non_blank_line, {"X", "Y"}, {}},
      {"an inner block's lines are its own", "INNER\na\nb\nc\nd\nINNER_END\nX\nB_END\n",
       block_count::every_line, {"INNER", "a", "b", "c", "d", "X"}, {}},
      {"a line handed back ends the block", "X 1\nCARD 1\n", block_count::every_line, {"X", "CARD"}, {}},
      {"the end of the file inside the block", "X 1\n! c\n", block_count::every_line, {"X"},
       {"ERROR: Block not closed: B_BEGIN", "  The card file ends before B_END",
        "  The block begins on line 1 of t.xrcards", "  End the block with B_END after its last line"}},
      {"the end of the file inside the inner block", "INNER\na\n", block_count::every_line, {"INNER", "a"},
       {"ERROR: Block not closed: INNER", "  The card file ends before INNER_END",
        "  The block begins on line 2 of t.xrcards"}},
      {"an unknown keyword", "BAD 1\n", block_count::every_line, {"BAD"},
       {"ERROR: Unknown keyword in a B_BEGIN block: BAD", "  Line 2 of t.xrcards"}},
  };
  for (const walk_case& c : cases) {
    SCOPED_TRACE(c.name);
    captured_diag io;
    card_stream cards;
    cards.open_text("B_BEGIN\n" + c.text + (c.stop.empty() ? "NEXT\n" : ""), "t.xrcards");
    ASSERT_TRUE(cards.next_line());
    card_block block;
    block.begin = "B_BEGIN";
    block.ends = {"B_END"};
    block.limit = 3;
    block.counting = c.counting;
    card_block inner;
    inner.begin = "INNER";
    inner.ends = {"INNER_END"};
    std::vector<std::string> taken;
    const auto walk = [&] {
      walk_card_block(io.diag, cards, block, [&](const std::string& key) {
        taken.push_back(key);
        if (key == "INNER") {
          walk_card_block(io.diag, cards, inner, [&](const std::string& k) {
            taken.push_back(k);
            return block_line::taken;
          });
        }
        if (key == "BAD") return block_line::unknown;
        return key == "CARD" ? block_line::hand_back : block_line::taken;
      });
    };
    if (c.stop.empty()) {
      walk();
      // The card loop reads on after the block, from a line handed back.
      ASSERT_TRUE(cards.next_line());
      EXPECT_EQ(cards.keyword(), c.taken.back() == "CARD" ? "CARD" : "NEXT");
    } else {
      EXPECT_THROW(walk(), fatal_stop);
      EXPECT_TRUE(io.console_has(c.stop)) << io.console.out.str();
    }
    EXPECT_EQ(taken, c.taken);
  }
}

TEST(DiagnosticCards, ClaimsItsFourCards) {
  captured_diag io;
  diag_settings s;
  s.debug_mode = true;
  s.diag_level = 5;
  diag_default(s);
  EXPECT_FALSE(s.debug_mode);
  EXPECT_EQ(s.diag_level, 0);

  EXPECT_TRUE(diag_cards(io.diag, s, card_of("DIAGNOSTIC_MODE ON"), "DIAGNOSTIC_MODE"));
  EXPECT_TRUE(s.debug_mode);
  EXPECT_TRUE(diag_cards(io.diag, s, card_of("DEBUG_MODE OFF"), "DEBUG_MODE"));
  EXPECT_FALSE(s.debug_mode);  // the last card wins
  EXPECT_TRUE(diag_cards(io.diag, s, card_of("DIAGNOSTIC_LEVEL 3"), "DIAGNOSTIC_LEVEL"));
  EXPECT_EQ(s.diag_level, 3);
  EXPECT_FALSE(diag_cards(io.diag, s, card_of("DEBUG_LEVEL 3"), "DEBUG_LEVEL"));
  EXPECT_TRUE(io.lines().empty());

  // With debug mode off the summary is empty.
  diag_print(io.diag, s);
  EXPECT_TRUE(io.lines().empty());
  s.debug_mode = true;
  diag_print(io.diag, s);
  const std::vector<std::string> debug_line = {"", "Debug Mode:                     ON"};
  EXPECT_EQ(io.lines(), debug_line);
  EXPECT_EQ(io.file(), debug_line);
}

TEST(DiagnosticCards, DiagnosticFileMovesLaterMessages) {
  captured_diag io;
  io.dir.write("logs/keep.txt", "");
  diag_settings s;
  const std::string moved = io.dir.file("logs/diag2.txt");
  EXPECT_TRUE(diag_cards(io.diag, s, card_of("DIAGNOSTIC_FILE " + moved), "DIAGNOSTIC_FILE"));
  EXPECT_EQ(io.diag.diag_file, moved);
  diag_message(io.diag, "later");
  EXPECT_EQ(xur::test::read_lines(moved), std::vector<std::string>{"later"});
  EXPECT_TRUE(xur::test::read_lines(io.dir.file("XUR_DIAG.txt")).empty());
}
