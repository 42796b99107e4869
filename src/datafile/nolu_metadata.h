#pragma once
// The "Metadata" group that other software writes into model data files
// (the library writes none), read back as one tagged text:
//
//   <metadata><title>..</title><abstract>..</abstract><purpose>..</purpose>
//   <startdate>mm/dd/yyyy</startdate> <generictopic>..</generictopic>...
//   <genericcomment>..</genericcomment>... [profile] [source] [spatial]
//   </metadata>
//
// from the string properties "Title", "Abstract", "Purpose" (their first
// string), "Generic Topics", "Generic Comments" (every string) and the
// double "Start Date" (a Julian date; 0 when missing) of "Metadata", and
// the parts built from its subgroups "Profile", "Source" and "Spatial",
// each only when its group exists. Months and days are written "%2d",
// years "%4d" (the era is not written). Every tag is written even when its
// value is missing; values have "&", "<" and ">" escaped, so the text is
// well-formed XML.

#include <hdf5.h>

#include <string>

namespace xur {

// The text of the "Metadata" group below a file or group. 1, or the
// failing open's status (the text left alone).
int metadata_get_xml(hid_t loc, std::string& text);
// The parts, from the "Metadata" group itself; a missing subgroup gives
// its open's status and no part.
//   <profile><address>..</address><addresstype>..</addresstype>
//   <contactperson>..</contactperson><contactposition>..</contactposition>
//   <email>..</email><fax>..</fax><organization>..</organization>
//   <phone>..</phone></profile>
int metadata_profile_xml(hid_t metadata, std::string& text);
//   <source><qobgenerated>..</qobgenerated>...<userdefined>..</userdefined></source>
int metadata_source_xml(hid_t metadata, std::string& text);
//   <spatial><bottombound>..</bottombound><leftbound>..</leftbound>
//   <rightbound>..</rightbound><topbound>..</topbound></spatial>
// with each bound "%.6f", or nothing when the bound is missing.
int metadata_spatial_xml(hid_t metadata, std::string& text);

}  // namespace xur
