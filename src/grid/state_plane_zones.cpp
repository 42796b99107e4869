/*
 * Holds the fixed data of the SPCS 83 zones and the two ways to reach it. The conversions take the
 * whole numeric table through sp_zone_table and derive their projection constants from it; a
 * caller that has only a zone's full name gets its code as text from find_state_plane_zone. The
 * two lists are separate and are joined by nothing but the code, so a zone added to one is not
 * known to the other. Both are constant, and no call has to come before another.
 */
#include "grid/state_plane_zones.h"

#include "frame/text.h"

namespace xur {

namespace {

// Degrees and minutes to decimal degrees.
constexpr double dm(double d, double m) { return d + m / 60.0; }

// The defining parameters of SPCS 83 for every zone (NOAA Manual NOS NGS 5),
// in the order of the parameter columns of sp_zone_row. The EPSG code of the
// matching projected system is kept beside each row for reference.
const sp_zone_row zone_rows[] = {
    {101, 'T', "AL E", {dm(85, 50), 200000, dm(30, 30), 25000, 0, 0}},  // EPSG 26929
    {102, 'T', "AL W", {dm(87, 30), 600000, dm(30, 0), 15000, 0, 0}},  // EPSG 26930
    {5001, 'O', "AK 1", {dm(133, 40), 5000000, -5000000, -0.6435011087932844, dm(57, 0), 10000}},  // EPSG 26931
    {5002, 'T', "AK 2", {dm(142, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26932
    {5003, 'T', "AK 3", {dm(146, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26933
    {5004, 'T', "AK 4", {dm(150, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26934
    {5005, 'T', "AK 5", {dm(154, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26935
    {5006, 'T', "AK 6", {dm(158, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26936
    {5007, 'T', "AK 7", {dm(162, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26937
    {5008, 'T', "AK 8", {dm(166, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26938
    {5009, 'T', "AK 9", {dm(170, 0), 500000, dm(54, 0), 10000, 0, 0}},  // EPSG 26939
    {5010, 'L', "AK10", {dm(176, 0), 1000000, 0, dm(51, 50), dm(53, 50), dm(51, 0)}},  // EPSG 26940
    {201, 'T', "AZ E", {dm(110, 10), 213360, dm(31, 0), 10000, 0, 0}},  // EPSG 26948
    {202, 'T', "AZ C", {dm(111, 55), 213360, dm(31, 0), 10000, 0, 0}},  // EPSG 26949
    {203, 'T', "AZ W", {dm(113, 45), 213360, dm(31, 0), 15000, 0, 0}},  // EPSG 26950
    {301, 'L', "AR N", {dm(92, 0), 400000, 0, dm(34, 56), dm(36, 14), dm(34, 20)}},  // EPSG 26951
    {302, 'L', "AR S", {dm(92, 0), 400000, 400000, dm(33, 18), dm(34, 46), dm(32, 40)}},  // EPSG 26952
    {401, 'L', "CA 1", {dm(122, 0), 2000000, 500000, dm(40, 0), dm(41, 40), dm(39, 20)}},  // EPSG 26941
    {402, 'L', "CA 2", {dm(122, 0), 2000000, 500000, dm(38, 20), dm(39, 50), dm(37, 40)}},  // EPSG 26942
    {403, 'L', "CA 3", {dm(120, 30), 2000000, 500000, dm(37, 4), dm(38, 26), dm(36, 30)}},  // EPSG 26943
    {404, 'L', "CA 4", {dm(119, 0), 2000000, 500000, dm(36, 0), dm(37, 15), dm(35, 20)}},  // EPSG 26944
    {405, 'L', "CA 5", {dm(118, 0), 2000000, 500000, dm(34, 2), dm(35, 28), dm(33, 30)}},  // EPSG 26945
    {406, 'L', "CA 6", {dm(116, 15), 2000000, 500000, dm(32, 47), dm(33, 53), dm(32, 10)}},  // EPSG 26946
    {501, 'L', "CO N", {dm(105, 30), 914401.8289, 304800.6096, dm(39, 43), dm(40, 47), dm(39, 20)}},  // EPSG 26953
    {502, 'L', "CO C", {dm(105, 30), 914401.8289, 304800.6096, dm(38, 27), dm(39, 45), dm(37, 50)}},  // EPSG 26954
    {503, 'L', "CO S", {dm(105, 30), 914401.8289, 304800.6096, dm(37, 14), dm(38, 26), dm(36, 40)}},  // EPSG 26955
    {600, 'L', "CT", {dm(72, 45), 304800.6096, 152400.3048, dm(41, 12), dm(41, 52), dm(40, 50)}},  // EPSG 26956
    {700, 'T', "DE", {dm(75, 25), 200000, dm(38, 0), 200000, 0, 0}},  // EPSG 26957
    {901, 'T', "FL E", {dm(81, 0), 200000, dm(24, 20), 17000, 0, 0}},  // EPSG 26958
    {902, 'T', "FL W", {dm(82, 0), 200000, dm(24, 20), 17000, 0, 0}},  // EPSG 26959
    {903, 'L', "FL N", {dm(84, 30), 600000, 0, dm(29, 35), dm(30, 45), dm(29, 0)}},  // EPSG 26960
    {1001, 'T', "GA E", {dm(82, 10), 200000, dm(30, 0), 10000, 0, 0}},  // EPSG 26966
    {1002, 'T', "GA W", {dm(84, 10), 700000, dm(30, 0), 10000, 0, 0}},  // EPSG 26967
    {5101, 'T', "HI 1", {dm(155, 30), 500000, dm(18, 50), 30000, 0, 0}},  // EPSG 26961
    {5102, 'T', "HI 2", {dm(156, 40), 500000, dm(20, 20), 30000, 0, 0}},  // EPSG 26962
    {5103, 'T', "HI 3", {dm(158, 0), 500000, dm(21, 10), 100000, 0, 0}},  // EPSG 26963
    {5104, 'T', "HI 4", {dm(159, 30), 500000, dm(21, 50), 100000, 0, 0}},  // EPSG 26964
    {5105, 'T', "HI 5", {dm(160, 10), 500000, dm(21, 40), 1, 0, 0}},  // EPSG 26965
    {1101, 'T', "ID E", {dm(112, 10), 200000, dm(41, 40), 19000, 0, 0}},  // EPSG 26968
    {1102, 'T', "ID C", {dm(114, 0), 500000, dm(41, 40), 19000, 0, 0}},  // EPSG 26969
    {1103, 'T', "ID W", {dm(115, 45), 800000, dm(41, 40), 15000, 0, 0}},  // EPSG 26970
    {1201, 'T', "IL E", {dm(88, 20), 300000, dm(36, 40), 40000, 0, 0}},  // EPSG 26971
    {1202, 'T', "IL W", {dm(90, 10), 700000, dm(36, 40), 17000, 0, 0}},  // EPSG 26972
    {1301, 'T', "IN E", {dm(85, 40), 100000, dm(37, 30), 30000, 250000, 0}},  // EPSG 26973
    {1302, 'T', "IN W", {dm(87, 5), 900000, dm(37, 30), 30000, 250000, 0}},  // EPSG 26974
    {1401, 'L', "IA N", {dm(93, 30), 1500000, 1000000, dm(42, 4), dm(43, 16), dm(41, 30)}},  // EPSG 26975
    {1402, 'L', "IA S", {dm(93, 30), 500000, 0, dm(40, 37), dm(41, 47), dm(40, 0)}},  // EPSG 26976
    {1501, 'L', "KS N", {dm(98, 0), 400000, 0, dm(38, 43), dm(39, 47), dm(38, 20)}},  // EPSG 26977
    {1502, 'L', "KS S", {dm(98, 30), 400000, 400000, dm(37, 16), dm(38, 34), dm(36, 40)}},  // EPSG 26978
    {1601, 'L', "KY N", {dm(84, 15), 500000, 0, dm(37, 58), dm(38, 58), dm(37, 30)}},  // EPSG 2205
    {1602, 'L', "KY S", {dm(85, 45), 500000, 500000, dm(36, 44), dm(37, 56), dm(36, 20)}},  // EPSG 26980
    {1701, 'L', "LA N", {dm(92, 30), 1000000, 0, dm(31, 10), dm(32, 40), dm(30, 30)}},  // EPSG 26981
    {1702, 'L', "LA S", {dm(91, 20), 1000000, 0, dm(29, 18), dm(30, 42), dm(28, 30)}},  // EPSG 26982
    {1703, 'L', "LASH", {dm(91, 20), 1000000, 0, dm(26, 10), dm(27, 50), dm(25, 30)}},  // EPSG 32199
    {1801, 'T', "ME E", {dm(68, 30), 300000, dm(43, 40), 10000, 0, 0}},  // EPSG 26983
    {1802, 'T', "ME W", {dm(70, 10), 900000, dm(42, 50), 30000, 0, 0}},  // EPSG 26984
    {1900, 'L', "MD", {dm(77, 0), 400000, 0, dm(38, 18), dm(39, 27), dm(37, 40)}},  // EPSG 26985
    {2001, 'L', "MA M", {dm(71, 30), 200000, 750000, dm(41, 43), dm(42, 41), dm(41, 0)}},  // EPSG 26986
    {2002, 'L', "MA I", {dm(70, 30), 500000, 0, dm(41, 17), dm(41, 29), dm(41, 0)}},  // EPSG 26987
    {2111, 'L', "MI N", {dm(87, 0), 8000000, 0, dm(45, 29), dm(47, 5), dm(44, 47)}},  // EPSG 26988
    {2112, 'L', "MI C", {dm(84, 22), 6000000, 0, dm(44, 11), dm(45, 42), dm(43, 19)}},  // EPSG 26989
    {2113, 'L', "MI S", {dm(84, 22), 4000000, 0, dm(42, 6), dm(43, 40), dm(41, 30)}},  // EPSG 26990
    {2201, 'L', "MN N", {dm(93, 6), 800000, 100000, dm(47, 2), dm(48, 38), dm(46, 30)}},  // EPSG 26991
    {2202, 'L', "MN C", {dm(94, 15), 800000, 100000, dm(45, 37), dm(47, 3), dm(45, 0)}},  // EPSG 26992
    {2203, 'L', "MN S", {dm(94, 0), 800000, 100000, dm(43, 47), dm(45, 13), dm(43, 0)}},  // EPSG 26993
    {2301, 'T', "MS E", {dm(88, 50), 300000, dm(29, 30), 20000, 0, 0}},  // EPSG 26994
    {2302, 'T', "MS W", {dm(90, 20), 700000, dm(29, 30), 20000, 0, 0}},  // EPSG 26995
    {2401, 'T', "MO E", {dm(90, 30), 250000, dm(35, 50), 15000, 0, 0}},  // EPSG 26996
    {2402, 'T', "MO C", {dm(92, 30), 500000, dm(35, 50), 15000, 0, 0}},  // EPSG 26997
    {2403, 'T', "MO W", {dm(94, 30), 850000, dm(36, 10), 17000, 0, 0}},  // EPSG 26998
    {2500, 'L', "MT", {dm(109, 30), 600000, 0, dm(45, 0), dm(49, 0), dm(44, 15)}},  // EPSG 32100
    {2600, 'L', "NE", {dm(100, 0), 500000, 0, dm(40, 0), dm(43, 0), dm(39, 50)}},  // EPSG 32104
    {2701, 'T', "NV E", {dm(115, 35), 200000, dm(34, 45), 10000, 8000000, 0}},  // EPSG 32107
    {2702, 'T', "NV C", {dm(116, 40), 500000, dm(34, 45), 10000, 6000000, 0}},  // EPSG 32108
    {2703, 'T', "NV W", {dm(118, 35), 800000, dm(34, 45), 10000, 4000000, 0}},  // EPSG 32109
    {2800, 'T', "NH", {dm(71, 40), 300000, dm(42, 30), 30000, 0, 0}},  // EPSG 32110
    {2900, 'T', "NJ", {dm(74, 30), 150000, dm(38, 50), 10000, 0, 0}},  // EPSG 32111
    {3001, 'T', "NM E", {dm(104, 20), 165000, dm(31, 0), 11000, 0, 0}},  // EPSG 32112
    {3002, 'T', "NM C", {dm(106, 15), 500000, dm(31, 0), 10000, 0, 0}},  // EPSG 32113
    {3003, 'T', "NM W", {dm(107, 50), 830000, dm(31, 0), 12000, 0, 0}},  // EPSG 32114
    {3101, 'T', "NY E", {dm(74, 30), 150000, dm(38, 50), 10000, 0, 0}},  // EPSG 32115
    {3102, 'T', "NY C", {dm(76, 35), 250000, dm(40, 0), 16000, 0, 0}},  // EPSG 32116
    {3103, 'T', "NY W", {dm(78, 35), 350000, dm(40, 0), 16000, 0, 0}},  // EPSG 32117
    {3104, 'L', "NY L", {dm(74, 0), 300000, 0, dm(40, 40), dm(41, 2), dm(40, 10)}},  // EPSG 32118
    {3200, 'L', "NC", {dm(79, 0), 609601.22, 0, dm(34, 20), dm(36, 10), dm(33, 45)}},  // EPSG 32119
    {3301, 'L', "ND N", {dm(100, 30), 600000, 0, dm(47, 26), dm(48, 44), dm(47, 0)}},  // EPSG 32120
    {3302, 'L', "ND S", {dm(100, 30), 600000, 0, dm(46, 11), dm(47, 29), dm(45, 40)}},  // EPSG 32121
    {3401, 'L', "OH N", {dm(82, 30), 600000, 0, dm(40, 26), dm(41, 42), dm(39, 40)}},  // EPSG 32122
    {3402, 'L', "OH S", {dm(82, 30), 600000, 0, dm(38, 44), dm(40, 2), dm(38, 0)}},  // EPSG 32123
    {3501, 'L', "OK N", {dm(98, 0), 600000, 0, dm(35, 34), dm(36, 46), dm(35, 0)}},  // EPSG 32124
    {3502, 'L', "OK S", {dm(98, 0), 600000, 0, dm(33, 56), dm(35, 14), dm(33, 20)}},  // EPSG 32125
    {3601, 'L', "OR N", {dm(120, 30), 2500000, 0, dm(44, 20), dm(46, 0), dm(43, 40)}},  // EPSG 32126
    {3602, 'L', "OR S", {dm(120, 30), 1500000, 0, dm(42, 20), dm(44, 0), dm(41, 40)}},  // EPSG 32127
    {3701, 'L', "PA N", {dm(77, 45), 600000, 0, dm(40, 53), dm(41, 57), dm(40, 10)}},  // EPSG 32128
    {3702, 'L', "PA S", {dm(77, 45), 600000, 0, dm(39, 56), dm(40, 58), dm(39, 20)}},  // EPSG 32129
    {3800, 'T', "RI", {dm(71, 30), 100000, dm(41, 5), 160000, 0, 0}},  // EPSG 32130
    {3900, 'L', "SC", {dm(81, 0), 609600, 0, dm(32, 30), dm(34, 50), dm(31, 50)}},  // EPSG 32133
    {4001, 'L', "SD N", {dm(100, 0), 600000, 0, dm(44, 25), dm(45, 41), dm(43, 50)}},  // EPSG 32134
    {4002, 'L', "SD S", {dm(100, 20), 600000, 0, dm(42, 50), dm(44, 24), dm(42, 20)}},  // EPSG 32135
    {4100, 'L', "TN", {dm(86, 0), 600000, 0, dm(35, 15), dm(36, 25), dm(34, 20)}},  // EPSG 32136
    {4201, 'L', "TX N", {dm(101, 30), 200000, 1000000, dm(34, 39), dm(36, 11), dm(34, 0)}},  // EPSG 32137
    {4202, 'L', "TXNC", {dm(98, 30), 600000, 2000000, dm(32, 8), dm(33, 58), dm(31, 40)}},  // EPSG 32138
    {4203, 'L', "TX C", {dm(100, 20), 700000, 3000000, dm(30, 7), dm(31, 53), dm(29, 40)}},  // EPSG 32139
    {4204, 'L', "TXSC", {dm(99, 0), 600000, 4000000, dm(28, 23), dm(30, 17), dm(27, 50)}},  // EPSG 32140
    {4205, 'L', "TX S", {dm(98, 30), 300000, 5000000, dm(26, 10), dm(27, 50), dm(25, 40)}},  // EPSG 32141
    {4301, 'L', "UT N", {dm(111, 30), 500000, 1000000, dm(40, 43), dm(41, 47), dm(40, 20)}},  // EPSG 32142
    {4302, 'L', "UT C", {dm(111, 30), 500000, 2000000, dm(39, 1), dm(40, 39), dm(38, 20)}},  // EPSG 32143
    {4303, 'L', "UT S", {dm(111, 30), 500000, 3000000, dm(37, 13), dm(38, 21), dm(36, 40)}},  // EPSG 32144
    {4400, 'T', "VT", {dm(72, 30), 500000, dm(42, 30), 28000, 0, 0}},  // EPSG 32145
    {4501, 'L', "VA N", {dm(78, 30), 3500000, 2000000, dm(38, 2), dm(39, 12), dm(37, 40)}},  // EPSG 32146
    {4502, 'L', "VA S", {dm(78, 30), 3500000, 1000000, dm(36, 46), dm(37, 58), dm(36, 20)}},  // EPSG 32147
    {4601, 'L', "WA N", {dm(120, 50), 500000, 0, dm(47, 30), dm(48, 44), dm(47, 0)}},  // EPSG 32148
    {4602, 'L', "WA S", {dm(120, 30), 500000, 0, dm(45, 50), dm(47, 20), dm(45, 20)}},  // EPSG 32149
    {4701, 'L', "WV N", {dm(79, 30), 600000, 0, dm(39, 0), dm(40, 15), dm(38, 30)}},  // EPSG 32150
    {4702, 'L', "WV S", {dm(81, 0), 600000, 0, dm(37, 29), dm(38, 53), dm(37, 0)}},  // EPSG 32151
    {4801, 'L', "WI N", {dm(90, 0), 600000, 0, dm(45, 34), dm(46, 46), dm(45, 10)}},  // EPSG 32152
    {4802, 'L', "WI C", {dm(90, 0), 600000, 0, dm(44, 15), dm(45, 30), dm(43, 50)}},  // EPSG 32153
    {4803, 'L', "WI S", {dm(90, 0), 600000, 0, dm(42, 44), dm(44, 4), dm(42, 0)}},  // EPSG 32154
    {4901, 'T', "WY E", {dm(105, 10), 200000, dm(40, 30), 16000, 0, 0}},  // EPSG 32155
    {4902, 'T', "WYEC", {dm(107, 20), 400000, dm(40, 30), 16000, 100000, 0}},  // EPSG 32156
    {4903, 'T', "WYWC", {dm(108, 45), 600000, dm(40, 30), 16000, 0, 0}},  // EPSG 32157
    {4904, 'T', "WY W", {dm(110, 5), 800000, dm(40, 30), 16000, 100000, 0}},  // EPSG 32158
    {5200, 'L', "PRVI", {dm(66, 26), 200000, 200000, dm(18, 2), dm(18, 26), dm(17, 50)}},  // EPSG 32161
    {5300, 'N', "AS", {0, 0, 0, 0, 0, 0}},
    {1600, 'L', "KY1Z", {dm(85, 45), 1500000, 1000000, dm(37, 5), dm(38, 40), dm(36, 20)}},  // EPSG 3088
};

// Pairs a full name with its code for find_state_plane_zone. Both members point at string
// literals, which live as long as the program, so entries own nothing and need no clean-up. An
// entry says nothing about whether the conversions can use the zone: CALIFORNIA ZONE VII gives
// 0407, for which the zone table has no row, and a conversion with that code reports it as
// improper and gives no result for it.
struct zone_name {
  // Must be written as the lookup leaves its key: capitals, blanks instead of underscores and no
  // blanks at the ends. An entry in any other form could never be matched. Numbering follows the
  // entry too, with digits for Alaska and Hawaii but Roman numerals for California, so CALIFORNIA
  // ZONE IV is found and CALIFORNIA ZONE 4 is not. Punctuation counts as well: the two NAD27
  // entries of South Carolina match only with their brackets.
  const char* name;
  // Four characters, padded with a leading zero below 1000, where the zone table has a plain
  // number: "0101" here is the row with code 101. It is kept as text so that the zero survives.
  // Written as an integer literal, 0101 would be octal and mean 65, so the entries must not be
  // turned into numbers by dropping the quotes.
  const char* code;
};

// Full zone names and their codes. The list names some zones that the zone
// table does not hold and lacks some that it holds.
const zone_name zone_names[] = {
    {"ALASKA ZONE 1", "5001"},
    {"ALASKA ZONE 2", "5002"},
    {"ALASKA ZONE 3", "5003"},
    {"ALASKA ZONE 4", "5004"},
    {"ALASKA ZONE 5", "5005"},
    {"ALASKA ZONE 6", "5006"},
    {"ALASKA ZONE 7", "5007"},
    {"ALASKA ZONE 8", "5008"},
    {"ALASKA ZONE 9", "5009"},
    {"ALASKA ZONE 10", "5010"},
    {"ALABAMA EAST ZONE", "0101"},
    {"ALABAMA WEST ZONE", "0102"},
    {"ARIZONA EAST ZONE", "0201"},
    {"ARIZONA CENTRAL ZONE", "0202"},
    {"ARIZONA WEST ZONE", "0203"},
    {"ARKANSAS NORTH ZONE", "0301"},
    {"ARKANSAS SOUTH ZONE", "0302"},
    {"CALIFORNIA ZONE I", "0401"},
    {"CALIFORNIA ZONE II", "0402"},
    {"CALIFORNIA ZONE III", "0403"},
    {"CALIFORNIA ZONE IV", "0404"},
    {"CALIFORNIA ZONE V", "0405"},
    {"CALIFORNIA ZONE VI", "0406"},
    {"CALIFORNIA ZONE VII", "0407"},
    {"COLORADO NORTH ZONE", "0501"},
    {"COLORADO CENTRAL ZONE", "0502"},
    {"COLORADO SOUTH ZONE", "0503"},
    {"CONNECTICUT", "0600"},
    {"DELAWARE", "0700"},
    {"FLORIDA EAST ZONE", "0901"},
    {"FLORIDA WEST ZONE", "0902"},
    {"FLORIDA NORTH ZONE", "0903"},
    {"GEORGIA EAST ZONE", "1001"},
    {"GEORGIA WEST ZONE", "1002"},
    {"HAWAII ZONE 1", "5101"},
    {"HAWAII ZONE 2", "5102"},
    {"HAWAII ZONE 3", "5103"},
    {"HAWAII ZONE 4", "5104"},
    {"HAWAII ZONE 5", "5105"},
    {"IDAHO EAST ZONE", "1101"},
    {"IDAHO CENTRAL ZONE", "1102"},
    {"IDAHO WEST ZONE", "1103"},
    {"ILLINOIS EAST ZONE", "1201"},
    {"ILLINOIS WEST ZONE", "1202"},
    {"INDIANA EAST ZONE", "1301"},
    {"INDIANA WEST ZONE", "1302"},
    {"IOWA NORTH ZONE", "1401"},
    {"IOWA SOUTH ZONE", "1402"},
    {"KANSAS NORTH ZONE", "1501"},
    {"KANSAS SOUTH ZONE", "1502"},
    {"KENTUCKY NORTH ZONE", "1601"},
    {"KENTUCKY SOUTH ZONE", "1602"},
    {"LOUISIANA NORTH ZONE", "1701"},
    {"LOUISIANA SOUTH ZONE", "1702"},
    {"MAINE EAST ZONE", "1801"},
    {"MAINE WEST ZONE", "1802"},
    {"MARYLAND", "1900"},
    {"MASSACHUSETTS MAINLAND", "2001"},
    {"MASSACHUSETTS ISLAND", "2002"},
    {"MICHIGAN NORTH ZONE", "2111"},
    {"MICHIGAN CENTRAL ZONE", "2112"},
    {"MICHIGAN SOUTH ZONE", "2113"},
    {"MINNESOTA NORTH ZONE", "2201"},
    {"MINNESOTA CENTRAL ZONE", "2202"},
    {"MINNESOTA SOUTH ZONE", "2203"},
    {"MISSISSIPPI EAST ZONE", "2301"},
    {"MISSISSIPPI WEST ZONE", "2302"},
    {"MISSOURI EAST ZONE", "2401"},
    {"MISSOURI CENTRAL ZONE", "2402"},
    {"MISSOURI WEST ZONE", "2403"},
    {"MONTANA", "2500"},
    {"MONTANA NORTH ZONE", "2501"},
    {"MONTANA CENTRAL ZONE", "2502"},
    {"MONTANA SOUTH ZONE", "2503"},
    {"NEBRASKA", "2600"},
    {"NEBRASKA NORTH ZONE", "2601"},
    {"NEBRASKA SOUTH ZONE", "2602"},
    {"NEVADA EAST ZONE", "2701"},
    {"NEVADA CENTRAL ZONE", "2702"},
    {"NEVADA WEST ZONE", "2703"},
    {"NEW HAMPSHIRE", "2800"},
    {"NEW JERSEY", "2900"},
    {"NEW MEXICO EAST ZONE", "3001"},
    {"NEW MEXICO CENTRAL ZONE", "3002"},
    {"NEW MEXICO WEST ZONE", "3003"},
    {"NEW YORK EAST ZONE", "3101"},
    {"NEW YORK CENTRAL ZONE", "3102"},
    {"NEW YORK WEST ZONE", "3103"},
    {"NEW YORK LONG ISLAND ZONE", "3104"},
    {"NORTH DAKOTA NORTH ZONE", "3301"},
    {"NORTH DAKOTA SOUTH ZONE", "3302"},
    {"OHIO NORTH ZONE", "3401"},
    {"OHIO SOUTH ZONE", "3402"},
    {"OKLAHOMA NORTH ZONE", "3501"},
    {"OKLAHOMA SOUTH ZONE", "3502"},
    {"OREGON NORTH ZONE", "3601"},
    {"OREGON SOUTH ZONE", "3602"},
    {"PENNSYLVANIA NORTH ZONE", "3701"},
    {"PENNSYLVANIA SOUTH ZONE", "3702"},
    {"RHODE ISLAND", "3800"},
    {"SOUTH CAROLINA", "3900"},
    {"SOUTH CAROLINA NORTH ZONE (NAD27)", "3901"},
    {"SOUTH CAROLINA SOUTH ZONE (NAD27)", "3902"},
    {"SOUTH DAKOTA NORTH ZONE", "4001"},
    {"SOUTH DAKOTA SOUTH ZONE", "4002"},
    {"TENNESSEE", "4100"},
    {"TEXAS NORTH ZONE", "4201"},
    {"TEXAS NORTH CENTRAL ZONE", "4202"},
    {"TEXAS CENTRAL ZONE", "4203"},
    {"TEXAS SOUTH CENTRAL ZONE", "4204"},
    {"UTAH NORTH ZONE", "4301"},
    {"UTAH CENTRAL ZONE", "4302"},
    {"UTAH SOUTH ZONE", "4303"},
    {"VERMONT", "4400"},
    {"VIRGINIA NORTH ZONE", "4501"},
    {"VIRGINIA SOUTH ZONE", "4502"},
    {"WASHINGTON NORTH ZONE", "4601"},
    {"WASHINGTON SOUTH ZONE", "4602"},
    {"WEST VIRGINIA NORTH ZONE", "4701"},
    {"WEST VIRGINIA SOUTH ZONE", "4702"},
    {"WISCONSIN NORTH ZONE", "4801"},
    {"WISCONSIN CENTRAL ZONE", "4802"},
    {"WISCONSIN SOUTH ZONE", "4803"},
    {"WYOMING EAST ZONE", "4901"},
    {"WYOMING EAST CENTRAL ZONE", "4902"},
    {"WYOMING WEST CENTRAL ZONE", "4903"},
    {"WYOMING WEST ZONE", "4904"},
};

}  // namespace

// Gives every caller the same constant rows. What the six parameters of a row mean depends on its
// method letter, as the projection code reads them. For L they are central meridian, false
// easting, false northing, southern parallel, northern parallel and base latitude. For T they are
// central meridian, false easting, origin latitude, scale denominator and false northing, the
// sixth being unused. For O they are centre longitude, false easting, false northing, azimuth,
// centre latitude and scale denominator. An N row carries no constants. Longitudes are degrees
// positive west and lengths are metres, so AL E has 85.8333 and 200000.
const std::vector<sp_zone_row>& sp_zone_table() {
  // Copied from the array once, on the first call, and never changed afterwards; the
  // initialization of a local static also happens only once when several threads arrive together.
  // The size follows from the array, so a new zone needs just a new row. The order of the rows is
  // kept, and a search by code takes the first match, so a second row with the same code would
  // never be reached.
  static const std::vector<sp_zone_row> table(std::begin(zone_rows), std::end(zone_rows));
  // Returned by reference, and it has to stay so: the prepared zones of the projection code keep
  // the addresses of these rows, which would dangle if each call handed out a copy of its own.
  return table;
}

// Brings the name into the form of the list and then looks for an entry equal to it. For example
// "alabama_east_zone" becomes "ALABAMA EAST ZONE" and sets the code to "0101". There is no return
// value and no message: for an empty or unknown name the code keeps what it held before the call.
// A caller that has to tell the two cases apart must set the code beforehand to something no entry
// holds, such as an empty string, and look at it afterwards.
void find_state_plane_zone(std::string_view name, std::string& code) {
  // A working copy, since the view cannot be written through. The name is not read again after
  // this line, so it may even be a view of the string that receives the code.
  std::string key(name);
  // Comes before the trimming, so that an underscore at the end of the name, once it is a blank,
  // is trimmed away with the padding. Names written with blanks already pass through unchanged.
  underscores_to_blanks(key);
  // The comparison below distinguishes case and the list is in capitals, so without this step
  // "Vermont" would find nothing.
  to_upper_case(key);
  // Blanks left at the end, for instance from a name held in a field of fixed width, would make
  // every comparison fail. Runs of blanks inside the name are not reduced, so the words must be
  // one blank apart.
  key = trimmed(key);
  // A plain scan in list order is enough because no name stands in the list twice; entries can be
  // added at any place without changing what the others give.
  for (const auto& z : zone_names) {
    // The whole name has to agree. A comparison of beginnings would go wrong where a state has
    // both a single zone and divided ones: "MONTANA" stands before "MONTANA NORTH ZONE" and would
    // catch it, giving 2500 instead of 2501. For the same reason an abbreviation or a name without
    // its final "ZONE" is not found.
    if (key == z.name) {
      // Replaces the whole former content with the four characters of the entry. To use it with
      // the conversions the text has to be read as a decimal number, "0101" as 101, since their
      // zone lists hold integers and the zone table is searched by number.
      code = z.code;
      return;
    }
  }
}

}  // namespace xur
