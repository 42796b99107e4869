#include "grid/state_plane.h"

#include <cmath>

#include "frame/fortran_format.h"
#include "frame/text.h"

namespace xur {

namespace {

constexpr double deg_per_rad = 57.29577951308232;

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

struct zone_name {
  const char* name;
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

// GRS 80 and the series coefficients that depend on it alone.
struct grs80_constants {
  double a = 6378137.0;
  double f = 1.0 / 298.257222101;
  double e2 = 0, e = 0, b = 0, ep2 = 0;
  // Transverse Mercator: rectifying radius and the series of the rectifying
  // latitude (u) and of the footpoint latitude (v).
  double r = 0, u2 = 0, u4 = 0, u6 = 0, u8 = 0;
  double U0 = 0, U2 = 0, U4 = 0, U6 = 0;
  double V0 = 0, V2 = 0, V4 = 0, V6 = 0;
  // Conformal latitude to geodetic latitude.
  double C2 = 0, C4 = 0, C6 = 0, C8 = 0;
};

grs80_constants make_grs80() {
  grs80_constants g;
  g.e2 = 2.0 * g.f - g.f * g.f;
  g.e = std::sqrt(g.e2);
  g.b = g.a * (1.0 - g.f);
  g.ep2 = g.e2 / (1.0 - g.e2);

  const double n = (g.a - g.b) / (g.a + g.b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;
  g.r = g.a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0);
  g.u2 = -3.0 * n / 2.0 + 9.0 * n3 / 16.0;
  g.u4 = 15.0 * n2 / 16.0 - 15.0 * n4 / 32.0;
  g.u6 = -35.0 * n3 / 48.0;
  g.u8 = 315.0 * n4 / 512.0;
  const double v2 = 3.0 * n / 2.0 - 27.0 * n3 / 32.0;
  const double v4 = 21.0 * n2 / 16.0 - 55.0 * n4 / 32.0;
  const double v6 = 151.0 * n3 / 96.0;
  const double v8 = 1097.0 * n4 / 512.0;
  g.U0 = 2.0 * (g.u2 - 2.0 * g.u4 + 3.0 * g.u6 - 4.0 * g.u8);
  g.U2 = 8.0 * (g.u4 - 4.0 * g.u6 + 10.0 * g.u8);
  g.U4 = 32.0 * (g.u6 - 6.0 * g.u8);
  g.U6 = 128.0 * g.u8;
  g.V0 = 2.0 * (v2 - 2.0 * v4 + 3.0 * v6 - 4.0 * v8);
  g.V2 = 8.0 * (v4 - 4.0 * v6 + 10.0 * v8);
  g.V4 = 32.0 * (v6 - 6.0 * v8);
  g.V6 = 128.0 * v8;

  const double e2 = g.e2, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
  const double c2 = e2 / 2.0 + 5.0 * e4 / 24.0 + e6 / 12.0 + 13.0 * e8 / 360.0;
  const double c4 = 7.0 * e4 / 48.0 + 29.0 * e6 / 240.0 + 811.0 * e8 / 11520.0;
  const double c6 = 7.0 * e6 / 120.0 + 81.0 * e8 / 1120.0;
  const double c8 = 4279.0 * e8 / 161280.0;
  g.C2 = 2.0 * c2 - 4.0 * c4 + 6.0 * c6 - 8.0 * c8;
  g.C4 = 8.0 * c4 - 32.0 * c6 + 80.0 * c8;
  g.C6 = 32.0 * c6 - 192.0 * c8;
  g.C8 = 128.0 * c8;
  return g;
}

const grs80_constants& grs80() {
  static const grs80_constants g = make_grs80();
  return g;
}

// Isometric latitude.
double isometric(double phi) {
  const double e = grs80().e;
  const double s = std::sin(phi);
  return 0.5 * (std::log((1.0 + s) / (1.0 - s)) - e * std::log((1.0 + e * s) / (1.0 - e * s)));
}

// ---- Lambert conformal conic -------------------------------------------

struct lambert_zone {
  double lam0, fe, fn, sin_phi0, K, Rb;
};

lambert_zone lambert_of(const sp_zone_row& z) {
  const auto& g = grs80();
  const double phis = z.p[3] / deg_per_rad, phin = z.p[4] / deg_per_rad;
  const double phib = z.p[5] / deg_per_rad;
  const double w1 = std::sqrt(1.0 - g.e2 * std::sin(phis) * std::sin(phis));
  const double w2 = std::sqrt(1.0 - g.e2 * std::sin(phin) * std::sin(phin));
  lambert_zone l;
  l.lam0 = z.p[0] / deg_per_rad;
  l.fe = z.p[1];
  l.fn = z.p[2];
  l.sin_phi0 = std::log(w2 * std::cos(phis) / (w1 * std::cos(phin))) /
               (isometric(phin) - isometric(phis));
  l.K = g.a * std::cos(phis) * std::exp(isometric(phis) * l.sin_phi0) / (w1 * l.sin_phi0);
  l.Rb = l.K / std::exp(isometric(phib) * l.sin_phi0);
  return l;
}

void lambert_forward(const lambert_zone& l, double phi, double lam, double& n, double& e) {
  const double R = l.K / std::exp(isometric(phi) * l.sin_phi0);
  const double theta = (l.lam0 - lam) * l.sin_phi0;
  n = l.Rb + l.fn - R * std::cos(theta);
  e = l.fe + R * std::sin(theta);
}

void lambert_inverse(const lambert_zone& l, double n, double e, double& phi, double& lam) {
  const double e_ecc = grs80().e, e2 = grs80().e2;
  const double np = n - l.fn, ep = e - l.fe;
  const double Rp = std::sqrt(ep * ep + (l.Rb - np) * (l.Rb - np));
  const double theta = std::atan(ep / (l.Rb - np));
  lam = l.lam0 - theta / l.sin_phi0;
  const double Q = std::log(l.K / Rp) / l.sin_phi0;
  // sin(phi) from the isometric latitude: three Newton steps from the
  // spherical value.
  double s = (std::exp(2.0 * Q) - 1.0) / (std::exp(2.0 * Q) + 1.0);
  for (int step = 0; step < 3; ++step) {
    const double g = 0.5 * (std::log((1.0 + s) / (1.0 - s)) -
                            e_ecc * std::log((1.0 + e_ecc * s) / (1.0 - e_ecc * s))) -
                     Q;
    const double dg = 1.0 / (1.0 - s * s) - e2 / (1.0 - e2 * s * s);
    s -= g / dg;
  }
  phi = std::asin(s);
}

// ---- Transverse Mercator -----------------------------------------------

struct tmerc_zone {
  double lam0, fe, fn, phi0, k0;
};

tmerc_zone tmerc_of(const sp_zone_row& z) {
  tmerc_zone t;
  t.lam0 = z.p[0] / deg_per_rad;
  t.fe = z.p[1];
  t.phi0 = z.p[2] / deg_per_rad;
  // HI 5 is defined with scale 1 exactly; its denominator stands for that.
  t.k0 = std::string_view(z.abbrev) == "HI 5" ? 1.0 : 1.0 - 1.0 / z.p[3];
  t.fn = z.p[4];
  return t;
}

void tmerc_forward(const tmerc_zone& z, double phi, double lam, double& n, double& e) {
  const auto& g = grs80();
  const double s = std::sin(phi), c = std::cos(phi);
  const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = g.ep2 * c * c, eta4 = eta2 * eta2;
  const double nu = g.a / std::sqrt(1.0 - g.e2 * s * s);
  const double L = (lam - z.lam0) * c, L2 = L * L, L4 = L2 * L2, L6 = L4 * L2;
  const double p0 = z.phi0;
  const double domega = (phi - p0) + g.u2 * (std::sin(2.0 * phi) - std::sin(2.0 * p0)) +
                        g.u4 * (std::sin(4.0 * phi) - std::sin(4.0 * p0)) +
                        g.u6 * (std::sin(6.0 * phi) - std::sin(6.0 * p0));
  n = z.fn + z.k0 * g.r * domega +
      z.k0 * nu * (t / 2.0) * L2 *
          (1.0 + L2 * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) / 12.0 +
           L4 * (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2) / 360.0);
  e = z.fe - z.k0 * nu * L *
                 (1.0 + L2 * (1.0 - t2 + eta2) / 6.0 +
                  L4 * (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2) / 120.0 +
                  L6 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0);
}

void tmerc_inverse(const tmerc_zone& z, double n, double e, double& phi, double& lam) {
  const auto& g = grs80();
  const double p0 = z.phi0, c0 = std::cos(p0), c02 = c0 * c0;
  const double omega0 =
      p0 + std::sin(p0) * c0 * (g.U0 + g.U2 * c02 + g.U4 * c02 * c02 + g.U6 * c02 * c02 * c02);
  const double omega = (n - z.fn + z.k0 * g.r * omega0) / (z.k0 * g.r);
  const double cw = std::cos(omega), cw2 = cw * cw;
  const double phif =
      omega + std::sin(omega) * cw * (g.V0 + g.V2 * cw2 + g.V4 * cw2 * cw2 + g.V6 * cw2 * cw2 * cw2);
  const double sf = std::sin(phif), cf = std::cos(phif);
  const double tf = std::tan(phif), tf2 = tf * tf, tf4 = tf2 * tf2, tf6 = tf4 * tf2;
  const double etaf2 = g.ep2 * cf * cf, etaf4 = etaf2 * etaf2;
  const double nuf = g.a / std::sqrt(1.0 - g.e2 * sf * sf);
  const double q = (e - z.fe) / (z.k0 * nuf), q2 = q * q;
  const double B2 = -tf * (1.0 + etaf2) / 2.0;
  const double B4 = -(5.0 + 3.0 * tf2 + etaf2 * (1.0 - 9.0 * tf2) - 4.0 * etaf4) / 12.0;
  const double B6 =
      (61.0 + 90.0 * tf2 + 45.0 * tf4 + etaf2 * (46.0 - 252.0 * tf2 - 60.0 * tf4)) / 360.0;
  const double B3 = -(1.0 + 2.0 * tf2 + etaf2) / 6.0;
  const double B5 = (5.0 + 28.0 * tf2 + 24.0 * tf4 + etaf2 * (6.0 + 8.0 * tf2)) / 120.0;
  const double B7 = -(61.0 + 662.0 * tf2 + 1320.0 * tf4 + 720.0 * tf6) / 5040.0;
  phi = phif + B2 * q2 * (1.0 + q2 * (B4 + B6 * q2));
  lam = z.lam0 - q * (1.0 + q2 * (B3 + q2 * (B5 + B7 * q2))) / cf;
}

// ---- Oblique Mercator --------------------------------------------------

struct omerc_zone {
  double fe, fn, alpha, k0;
  double B, A, C, sin_g0, cos_g0, lam0;
};

omerc_zone omerc_of(const sp_zone_row& z) {
  const auto& g = grs80();
  const double lamc = z.p[0] / deg_per_rad;
  const double phic = z.p[4] / deg_per_rad;
  omerc_zone o;
  o.fe = z.p[1];
  o.fn = z.p[2];
  o.alpha = z.p[3];
  o.k0 = 1.0 - 1.0 / z.p[5];
  const double cc = std::cos(phic), sc = std::sin(phic);
  o.B = std::sqrt(1.0 + g.ep2 * cc * cc * cc * cc);
  const double W = std::sqrt(1.0 - g.e2 * sc * sc);
  o.A = g.a * o.B * std::sqrt(1.0 - g.e2) / (W * W);
  const double D = o.B * std::sqrt(1.0 - g.e2) / (W * cc);
  const double F = D + std::sqrt(D * D - 1.0);
  o.C = std::log(F) - o.B * isometric(phic);
  o.sin_g0 = std::sin(o.alpha) / D;
  o.cos_g0 = std::sqrt(1.0 - o.sin_g0 * o.sin_g0);
  o.lam0 = lamc + std::asin(std::sinh(std::log(F)) * o.sin_g0 / o.cos_g0) / o.B;
  return o;
}

void omerc_forward(const omerc_zone& o, double phi, double lam, double& n, double& e) {
  const double w = o.B * isometric(phi) + o.C;
  const double S = std::sinh(w), T = std::cosh(w);
  const double V = std::sin(o.B * (lam - o.lam0)), U = std::cos(o.B * (lam - o.lam0));
  const double u = (o.k0 * o.A / o.B) * std::atan((S * o.cos_g0 - V * o.sin_g0) / U);
  const double v = (o.k0 * o.A / (2.0 * o.B)) *
                   std::log((T - S * o.sin_g0 - V * o.cos_g0) / (T + S * o.sin_g0 + V * o.cos_g0));
  n = o.fn + u * std::cos(o.alpha) - v * std::sin(o.alpha);
  e = o.fe + v * std::cos(o.alpha) + u * std::sin(o.alpha);
}

void omerc_inverse(const omerc_zone& o, double n, double e, double& phi, double& lam) {
  const auto& g = grs80();
  const double ep = e - o.fe, np = n - o.fn;
  const double v = ep * std::cos(o.alpha) - np * std::sin(o.alpha);
  const double u = ep * std::sin(o.alpha) + np * std::cos(o.alpha);
  const double h = o.k0 * o.A / o.B;
  const double S = std::sinh(v / h), T = std::cosh(v / h);
  const double V = std::sin(u / h), U = std::cos(u / h);
  const double x = (0.5 * std::log((T - S * o.sin_g0 + V * o.cos_g0) /
                                   (T + S * o.sin_g0 - V * o.cos_g0)) -
                    o.C) /
                   o.B;
  const double chi = 2.0 * std::atan((std::exp(x) - 1.0) / (std::exp(x) + 1.0));
  const double cc = std::cos(chi), cc2 = cc * cc;
  phi = chi + std::sin(chi) * cc * (g.C2 + g.C4 * cc2 + g.C6 * cc2 * cc2 + g.C8 * cc2 * cc2 * cc2);
  lam = o.lam0 - std::atan((S * o.cos_g0 + V * o.sin_g0) / U) / o.B;
}

// ---- Zones -------------------------------------------------------------

// A zone with the constants of its method, derived once.
struct zone_model {
  const sp_zone_row* row = nullptr;
  lambert_zone lcc{};
  tmerc_zone tm{};
  omerc_zone om{};
};

const std::vector<zone_model>& zone_models() {
  static const std::vector<zone_model> models = [] {
    std::vector<zone_model> m;
    for (const auto& row : sp_zone_table()) {
      zone_model z;
      z.row = &row;
      if (row.method == 'L') z.lcc = lambert_of(row);
      if (row.method == 'T') z.tm = tmerc_of(row);
      if (row.method == 'O') z.om = omerc_of(row);
      m.push_back(z);
    }
    return m;
  }();
  return models;
}

// The zone of a code, or null after the console line for an unknown code or
// a code without constants. `lead` is the line's first character.
const zone_model* usable_zone(int code, const char* lead, const console_io& con) {
  for (const auto& z : zone_models()) {
    if (z.row->code != code) continue;
    if (z.row->method == 'N') {
      con.line(std::string(lead) + "THE ZONE CONSTANTS ARE NOT " + "YET AVAILABLE FOR -" +
               ff::I(code, 4));
      return nullptr;
    }
    return &z;
  }
  con.line(std::string(lead) + "IMPROPER STATE ZONE CODE-" + ff::I(code, 4));
  return nullptr;
}

}  // namespace

const std::vector<sp_zone_row>& sp_zone_table() {
  static const std::vector<sp_zone_row> table(std::begin(zone_rows), std::end(zone_rows));
  return table;
}

bool ll_to_sp(double lon, double lat, const sp_zones& zones, bool east_longitude,
              double& northing, double& easting, const console_io& con) {
  const double lon_west = east_longitude ? 360.0 - lon : lon;
  const double phi = lat / deg_per_rad, lam = lon_west / deg_per_rad;
  bool converted = false;
  for (int code : zones) {
    if (code == 0) break;
    const zone_model* z = usable_zone(code, " ", con);
    if (!z) continue;
    switch (z->row->method) {
      case 'L': lambert_forward(z->lcc, phi, lam, northing, easting); break;
      case 'T': tmerc_forward(z->tm, phi, lam, northing, easting); break;
      case 'O': omerc_forward(z->om, phi, lam, northing, easting); break;
    }
    converted = true;
  }
  return converted;
}

bool sp_to_ll(double northing, double easting, const sp_zones& zones, double& lat, double& lon,
              const console_io& con) {
  bool converted = false;
  for (int code : zones) {
    if (code == 0) break;
    const zone_model* z = usable_zone(code, "0", con);
    if (!z) continue;
    switch (z->row->method) {
      case 'L': lambert_inverse(z->lcc, northing, easting, lat, lon); break;
      case 'T': tmerc_inverse(z->tm, northing, easting, lat, lon); break;
      case 'O': omerc_inverse(z->om, northing, easting, lat, lon); break;
    }
    converted = true;
  }
  return converted;
}

void find_state_plane_zone(std::string_view name, std::string& code) {
  std::string key(name);
  underscores_to_blanks(key);
  to_upper_case(key);
  key = trimmed(key);
  for (const auto& z : zone_names) {
    if (key == z.name) {
      code = z.code;
      return;
    }
  }
}

}  // namespace xur
