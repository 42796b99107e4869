#pragma once
// A modeller's structure blocks for a 100 x 50 grid of 10 m cells: two tide
// gates with their schedule (a regular gate and one with two designated
// periods), two weirs and two culverts.

#include <string>

namespace xur::test {

inline const std::string example_gate_block =
    "TIDE_GATE_BEGIN\n"
    "NUMBER_TIDE_GATE 2\n"
    "NUM_CELL_TIDE_GATE 3 2\n"
    "CELLS 1201 1202 1203 4410 4411\n"
    "DISTRIBUTION_COEFFICIENT 1.0 1.0 1.0 0.5 0.5\n"
    "ORIENTATION 1 2\n"
    "FLOW_COEFFICIENT 0.8 0.6 0.8 0.8\n"
    "OPEN_HEIGHT 2.0 1.5\n"
    "BOTTOM_ELEVATION -1.5 -2.0\n"
    "METH 1 1\n"
    "SCHEDULE_BEGIN\n"
    "OPERATION_TYPE REG DES\n"
    "NUM_CONTROL_ELEMENT 3 4\n"
    "REG_START_TIME 0.0\n"
    "REG_OPEN_FREQUENCY 12.42\n"
    "REG_OPEN_DURATION 6.0\n"
    "DES_START_TIME 24.0 48.0\n"
    "DES_OPEN_DURATION 2.0 3.0\n"
    "SCHEDULE_END\n"
    "TIDE_GATE_END\n";

inline const std::string example_weir_block =
    "WEIR_BEGIN\n"
    "NUMBER_WEIRS 2\n"
    "NUM_CELL_WEIRS 4 1\n"
    "CELLS 2001 2002 2003 2004 3010\n"
    "DISTRIBUTION_COEFFICIENT 0.25 0.25 0.25 0.25 1.0\n"
    "ORIENTATION 2 1\n"
    "TYPE 1 1\n"
    "FLOW_COEFFICIENT 0.8 0.6 0.7 0.9\n"
    "CREST_ELEVATION 0.5 -0.2\n"
    "METH 1 2\n"
    "WEIR_END\n";

inline const std::string example_culvert_block =
    "CULVERT_BEGIN\n"
    "NUMBER_CULVERTS 2\n"
    "CELLS 10 20 30 40\n"
    "TYPE CIRCULAR BOX\n"
    "FLAP_GATE OFF ON\n"
    "WIDTH 1.0 2.0\n"
    "HEIGHT 1.0 1.5\n"
    "LENGTH 20.0 35.0\n"
    "INVERT_ELEVATIONS -2.0 -2.1 -1.0 -1.2\n"
    "OUTFLOW_ANGLES 0 180 90 270\n"
    "CULVERT_END\n";

inline const std::string example_structures = example_gate_block + example_weir_block + example_culvert_block;

}  // namespace xur::test
