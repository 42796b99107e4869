// The "Metadata" group read back as one tagged text.

#include "datafile/nolu_metadata.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "datafile/nolu_files.h"
#include "datafile/nolu_location.h"
#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// Every string of a string property (none when it is missing or cannot
// be read). Probed quietly: missing properties are expected.
std::vector<std::string> strings_of(hid_t group, const char* name) {
  std::vector<std::string> texts;
  hdf5_reporting_off quiet;
  bool exists = false;
  prop_exists(group, name, exists);
  // A missing property ends here with an empty list, before any read is tried.
  if (!exists) return texts;
  int count = 0, size = 0;
  std::vector<char> buffer;
  if (prop_read_strings_alloc(group, name, count, size, buffer) < 0 || count <= 0 || size <= 0)
    return texts;
  // The buffer holds fixed-size slots back to back: with size 8, string 2 starts at byte 16.
  const auto slot = static_cast<std::size_t>(size);
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    const char* text = buffer.data() + i * slot;
    // A string that fills its slot may have no terminating NUL, so the length search stops at the
    // slot's end instead of running into the next string.
    texts.emplace_back(text, ::strnlen(text, slot));
  }
  return texts;
}

// Missing and empty properties both give an empty string, which element() turns into an empty tag
// pair.
std::string first_string(hid_t group, const char* name) {
  std::vector<std::string> texts = strings_of(group, name);
  return texts.empty() ? std::string() : texts.front();
}

// One double of a property, or false when it is missing or unreadable.
bool double_of(hid_t group, const char* name, double& value) {
  hdf5_reporting_off quiet;
  return prop_read_double(group, name, 1, nl_span<double>(&value, 1)) >= 0;
}

// A value as element content.
std::string escaped(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // Each input character is looked at once, so the "&" of an inserted entity is not escaped
    // again: "a<b & c" becomes "a&lt;b &amp; c". Quotes stay as they are because values are placed
    // only between tags, never in attributes.
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The tag is copied unescaped, so it must be a valid element name; callers in this file pass fixed
// ones.
std::string element(const char* tag, const std::string& value) {
  return std::string("<") + tag + ">" + escaped(value) + "</" + tag + ">";
}

// Opens a subgroup of "Metadata": its id, or the failing open's status.
hid_t open_part(hid_t metadata, const char* name) {
  return H5Gopen2(metadata, name, H5P_DEFAULT);
}

}  // namespace

int metadata_profile_xml(hid_t metadata, std::string& text) {
  h5_handle profile = group_handle(open_part(metadata, "Profile"));
  // Returns before `text` is assigned, so a missing group leaves the caller's string alone.
  if (!profile.valid()) return static_cast<int>(profile.get());
  // The order of this table is the order of the tags in the output.
  static const struct {
    const char* property;
    const char* tag;
  } fields[] = {{"Address", "address"},
                {"Address Type", "addresstype"},
                {"Contact Person", "contactperson"},
                {"Contact Position", "contactposition"},
                {"Email", "email"},
                {"Fax", "fax"},
                {"Organization", "organization"},
                {"Phone", "phone"}};
  text = "<profile>";
  for (const auto& f : fields) text += element(f.tag, first_string(profile.get(), f.property));
  text += "</profile>";
  return 1;
}

int metadata_source_xml(hid_t metadata, std::string& text) {
  h5_handle source = group_handle(open_part(metadata, "Source"));
  if (!source.valid()) return static_cast<int>(source.get());
  text = "<source>";
  // Without any strings no "qobgenerated" tag appears, whereas "userdefined" below is written even
  // when empty.
  for (const std::string& s : strings_of(source.get(), "QOB Generated"))
    text += element("qobgenerated", s);
  text += element("userdefined", first_string(source.get(), "User Defined"));
  text += "</source>";
  return 1;
}

int metadata_spatial_xml(hid_t metadata, std::string& text) {
  h5_handle spatial = group_handle(open_part(metadata, "Spatial"));
  if (!spatial.valid()) return static_cast<int>(spatial.get());
  static const struct {
    const char* property;
    const char* tag;
  } bounds[] = {{"Bottom Bound", "bottombound"},
                {"Left Bound", "leftbound"},
                {"Right Bound", "rightbound"},
                {"Top Bound", "topbound"}};
  text = "<spatial>";
  for (const auto& b : bounds) {
    double value = 0.0;
    // Stays empty when the bound cannot be read, which keeps a missing bound distinct from a
    // stored zero, written as "0.000000".
    std::string formatted;
    if (double_of(spatial.get(), b.property, value)) {
      // "%.6f" of the largest double takes 309 digits before the point; with sign, point and
      // decimals that is 317 characters, well within the buffer.
      char buffer[512];
      std::snprintf(buffer, sizeof buffer, "%.6f", value);
      formatted = buffer;
    }
    text += element(b.tag, formatted);
  }
  text += "</spatial>";
  return 1;
}

int metadata_get_xml(hid_t loc, std::string& text) {
  h5_handle metadata = group_handle(H5Gopen2(loc, "Metadata", H5P_DEFAULT));
  if (!metadata.valid()) return static_cast<int>(metadata.get());
  const hid_t m = metadata.get();

  double julian = 0.0;
  // Set again in case the failed read touched the variable, so that a missing date is converted
  // from Julian 0.
  if (!double_of(m, "Start Date", julian)) julian = 0.0;
  int era = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  nlJulianToCalendar(era, year, month, day, hour, minute, second, julian);
  char date[64];
  // "%2d" pads with a blank, not a zero: 7 March 2004 is written " 3/ 7/2004".
  std::snprintf(date, sizeof date, "%2d/%2d/%4d", month, day, year);

  std::string out = "<metadata>";
  out += element("title", first_string(m, "Title"));
  out += element("abstract", first_string(m, "Abstract"));
  out += element("purpose", first_string(m, "Purpose"));
  out += element("startdate", date);
  for (const std::string& s : strings_of(m, "Generic Topics")) out += element("generictopic", s);
  for (const std::string& s : strings_of(m, "Generic Comments"))
    out += element("genericcomment", s);
  std::string part;
  {
    // The block ends the silence once the three optional subgroups have been tried.
    hdf5_reporting_off quiet;  // the parts are optional
    // The result decides, not the content of `part`: when a later subgroup is missing, `part`
    // still holds the previous part's text, and appending it would repeat that part.
    if (metadata_profile_xml(m, part) >= 0) out += part;
    if (metadata_source_xml(m, part) >= 0) out += part;
    if (metadata_spatial_xml(m, part) >= 0) out += part;
  }
  out += "</metadata>";
  text = out;
  return 1;
}

}  // namespace xur
