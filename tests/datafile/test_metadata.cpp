// The metadata text, from "Metadata" groups written by h5py (the library
// writes none), checked as text and parsed by Python's ElementTree.

#include <map>

#include "datafile/nolu_metadata.h"
#include "datafile_fixture.h"

namespace xur::test {
namespace {

// Writes one file per case into the folder given as argv[1]; strings are
// fixed-length (NUL-padded), dates and bounds doubles.
const char* const fixtures = R"(
import sys, os, h5py, numpy as np
d = sys.argv[1]
def s(*texts):
    size = max(len(t.encode()) for t in texts) + 1
    return np.array([t.encode() for t in texts], dtype='S%d' % size)
def d1(v):
    return np.array([v], dtype='<f8')
with h5py.File(os.path.join(d, 'title.h5'), 'w') as f:
    f.create_group('Metadata')['Title'] = s('Bathymetry survey')
with h5py.File(os.path.join(d, 'dated.h5'), 'w') as f:
    f.create_group('Metadata')['Start Date'] = d1(2451545.0)
with h5py.File(os.path.join(d, 'bottom.h5'), 'w') as f:
    f.create_group('Metadata').create_group('Spatial')['Bottom Bound'] = d1(10.5)
with h5py.File(os.path.join(d, 'escaped.h5'), 'w') as f:
    f.create_group('Metadata')['Title'] = s('Bays & Inlets <2014>')
with h5py.File(os.path.join(d, 'varlen.h5'), 'w') as f:
    m = f.create_group('Metadata')
    m.create_dataset('Title', data=['variable length'], dtype=h5py.string_dtype())
    m['Purpose'] = s('fixed')
with h5py.File(os.path.join(d, 'full.h5'), 'w') as f:
    g = f.create_group('Project')
    m = g.create_group('Metadata')
    m['Title'] = s('Inlet study')
    m['Abstract'] = s('Tides, waves', 'second string is not read')
    m['Purpose'] = s('Design')
    m['Start Date'] = d1(2451545.0)
    m['Generic Topics'] = s('waves', 'tides')
    m['Generic Comments'] = s('first')
    p = m.create_group('Profile')
    p['Address'] = s('1 Harbour Rd')
    p['Email'] = s('a@b.org')
    p['Phone'] = s('555')
    q = m.create_group('Source')
    q['QOB Generated'] = s('q1', 'q22')
    q['User Defined'] = s('mine')
    b = m.create_group('Spatial')
    for name, v in (('Bottom Bound', 10.5), ('Left Bound', -80.25), ('Right Bound', -79.0),
                    ('Top Bound', 30.125)):
        b[name] = d1(v)
with h5py.File(os.path.join(d, 'none.h5'), 'w') as f:
    f.create_group('Other')
print('ok')
)";

// Parses every file of argv[1:] with ElementTree.
const char* const parse = R"(
import sys
import xml.etree.ElementTree as ET
for name in sys.argv[1:]:
    with open(name) as f:
        ET.fromstring(f.read())
print('parsed', len(sys.argv) - 1)
)";

using Metadata = DatafileTest;

// Python writes the input files, the library turns six of them into text that must match character
// for character, and Python then parses those six results. The exact comparison pins element order
// and the empty elements; the parse confirms that the same strings are well-formed XML.
TEST_F(Metadata, texts_from_files_written_by_h5py) {
  XUR_NEED_H5PY();
  dir_.write("fixtures.py", fixtures);
  // The script takes the folder from its first argument. The status is asserted, not just
  // expected, because each open below needs a file from this run.
  run_result r = run_program({python3, dir_.file("fixtures.py"), dir_.path()}, dir_.path());
  ASSERT_EQ(r.status, 0) << r.output;

  // Expected text by file name. Title, abstract, purpose and start date appear even when unset,
  // whereas generic topics, profile, source and spatial appear only if stored. A missing date
  // prints as Julian day 0, which is 1 January 4713 BC without its era; 2451545.0 is 1 January
  // 2000. Bounds print with six decimals, so 10.5 becomes 10.500000.
  const std::map<std::string, std::string> expected = {
      {"title.h5",
       "<metadata><title>Bathymetry survey</title><abstract></abstract><purpose></purpose>"
       "<startdate> 1/ 1/4713</startdate></metadata>"},
      {"dated.h5",
       "<metadata><title></title><abstract></abstract><purpose></purpose>"
       "<startdate> 1/ 1/2000</startdate></metadata>"},
      // Bounds that are missing stay empty.
      {"bottom.h5",
       "<metadata><title></title><abstract></abstract><purpose></purpose>"
       "<startdate> 1/ 1/4713</startdate><spatial><bottombound>10.500000</bottombound>"
       "<leftbound></leftbound><rightbound></rightbound><topbound></topbound></spatial>"
       "</metadata>"},
      {"escaped.h5",
       "<metadata><title>Bays &amp; Inlets &lt;2014&gt;</title><abstract></abstract>"
       "<purpose></purpose><startdate> 1/ 1/4713</startdate></metadata>"},
      // A variable-length string is not read as if it were characters.
      {"varlen.h5",
       "<metadata><title></title><abstract></abstract><purpose>fixed</purpose>"
       "<startdate> 1/ 1/4713</startdate></metadata>"},
      {"full.h5",
       "<metadata><title>Inlet study</title><abstract>Tides, waves</abstract>"
       "<purpose>Design</purpose><startdate> 1/ 1/2000</startdate>"
       "<generictopic>waves</generictopic><generictopic>tides</generictopic>"
       "<genericcomment>first</genericcomment>"
       "<profile><address>1 Harbour Rd</address><addresstype></addresstype><contactperson>"
       "</contactperson><contactposition></contactposition><email>a@b.org</email><fax></fax>"
       "<organization></organization><phone>555</phone></profile>"
       "<source><qobgenerated>q1</qobgenerated><qobgenerated>q22</qobgenerated>"
       "<userdefined>mine</userdefined></source>"
       "<spatial><bottombound>10.500000</bottombound><leftbound>-80.250000</leftbound>"
       "<rightbound>-79.000000</rightbound><topbound>30.125000</topbound></spatial>"
       "</metadata>"},
  };
  // The command starts as interpreter and script; the loop appends one result file per case.
  dir_.write("parse.py", parse);
  std::vector<std::string> written = {python3, dir_.file("parse.py")};
  for (const auto& [name, text] : expected) {
    hid_t f = H5Fopen(dir_.file(name).c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    ASSERT_GE(f, 0) << name;
    // metadata_get_xml takes the parent of "Metadata", which may be the file itself or a group.
    // Only full.h5 keeps its metadata one level down, in "Project", so that case covers a group
    // id.
    hid_t loc = f;
    if (name == "full.h5") loc = H5Gopen2(f, "Project", H5P_DEFAULT);
    // A preset that no case expects, so a call that reports success without setting the text still
    // fails the comparison.
    std::string got = "unset";
    EXPECT_EQ(metadata_get_xml(loc, got), 1) << name;
    EXPECT_EQ(got, text) << name;
    // In five of the six cases loc is the file id itself, which H5Fclose releases below; only the
    // separately opened group needs its own close.
    if (loc != f) H5Gclose(loc);
    H5Fclose(f);
    // The text goes to disk exactly as returned, so the parser sees the library's escaping. For
    // escaped.h5 that means &amp; and &lt; must already be in place.
    dir_.write(name + ".xml", got);
    written.push_back(dir_.file(name + ".xml"));
  }

  // A file without "Metadata": the open's failure, the text left alone.
  hid_t f = H5Fopen(dir_.file("none.h5").c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  std::string got = "unset";
  {
    // The inner block ends the life of this object right after the one call that is expected to
    // fail.
    hdf5_reporting_off quiet;
    EXPECT_LT(metadata_get_xml(f, got), 0);
  }
  // On failure the caller's string must keep its old value, neither cleared nor partly filled.
  EXPECT_EQ(got, "unset");
  H5Fclose(f);

  // One run parses all the results. ElementTree raises an exception on malformed text, which ends
  // the script with a nonzero status.
  r = run_program(written, dir_.path());
  EXPECT_EQ(r.status, 0) << r.output;
  // The script prints the number of its arguments without its own name: six files, one for each
  // entry of the map.
  EXPECT_NE(r.output.find("parsed 6"), std::string::npos) << r.output;
}

// Unlike metadata_get_xml, the part functions take the "Metadata" group itself and look for their
// subgroup directly below it.
TEST_F(Metadata, each_part_alone_from_the_metadata_group) {
  // Written by the library's own primitives: a profile with one field and
  // no source or spatial group.
  hid_t m = -1, p = -1;
  m = H5Gcreate2(file_, "Metadata", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  p = H5Gcreate2(m, "Profile", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const char fax[] = "01-234";
  // One string of 6 characters. The span covers 7, since sizeof counts the terminating NUL.
  ASSERT_GE(nlpWriteDsetStrings(p, "Fax", 1, 6, nl_span<const char>(fax, sizeof fax)), 0);
  H5Gclose(p);
  std::string text;
  ASSERT_EQ(metadata_profile_xml(m, text), 1);
  // All eight profile elements are present in fixed order, and the seven fields that were never
  // written come out empty rather than being dropped.
  EXPECT_EQ(text,
            "<profile><address></address><addresstype></addresstype><contactperson>"
            "</contactperson><contactposition></contactposition><email></email>"
            "<fax>01-234</fax><organization></organization><phone></phone></profile>");
  // Reset, because the text still holds the profile and the check after the block must show that
  // neither failing call touched it.
  text = "unset";
  {
    hdf5_reporting_off quiet;
    // A missing subgroup is a failure for the part functions, while metadata_get_xml simply leaves
    // that part out, as the title.h5 case shows.
    EXPECT_LT(metadata_source_xml(m, text), 0);
    EXPECT_LT(metadata_spatial_xml(m, text), 0);
  }
  EXPECT_EQ(text, "unset");
  H5Gclose(m);
}

}  // namespace
}  // namespace xur::test
