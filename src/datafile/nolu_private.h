#pragma once
// The private primitives of the model data file library, on which its public
// operations are built: dataset-creation parameters, creation of datasets
// with their values, whole and partial reads, writes of blocks at offsets
// and appends that grow extendible datasets, string datasets, attributes,
// typed group paths, the recursive search for groups of a type, object
// paths, and a few array copies.
//
// Every primitive takes an HDF5 location (a file or group id) and a name
// relative to it, opens what it needs and closes all it opened before it
// returns. Results: 0 or more is success; failures are the codes of
// datafile/nolu_status.h or HDF5's own negative results. Operations that
// hand out an HDF5 identifier return it as hid_t (64 bits).
//
// Caller buffers come with their capacity (nl_span, std::vector); every
// operation checks the number of values it reads or writes against it and
// gives nl_err_range (-4301) when the buffer is too small, before touching
// the file. Sizes, starts and counts are unsigned 64-bit (hsize_t).
//
// The primitives print nothing, except the diagnostics of the two double
// portion readers documented below, and push no message onto the error
// stack except the group search's; HDF5 failures reach the stack through
// the automatic error function when it is installed.

#include <hdf5.h>

#include <string>
#include <vector>

#include "datafile/nl_span.h"
#include "datafile/nolu_state.h"
#include "datafile/nolu_status.h"

namespace xur {

// --- dataset-creation parameters --------------------------------------------

constexpr int dc_flag_szip = 1;     // flag bit 0
constexpr int dc_flag_shuffle = 2;  // flag bit 1

// All entries of dims, maxdims and chunk dims start with all bits set
// (H5S_UNLIMITED), so an axis that is never set stays unlimited; its size
// must be set before a dataspace is made from the record.
struct dcparams {
  int rank = 0;
  std::vector<hsize_t> dims;
  std::vector<hsize_t> maxdims;
  bool chunked = false;
  std::vector<hsize_t> chunk_dims;  // empty unless chunked
  int deflate_level = -1;           // -1: no deflate
  int flags = 0;                    // dc_flag_szip | dc_flag_shuffle
  bool fill_set = false;
  hid_t fill_type = -1;
  const void* fill_value = nullptr;  // one value of fill_type; not owned
};

// 1; nl_err_range for a rank below 0 or above HDF5's maximum rank.
int nlpInitDcParams(dcparams& dc, int rank, bool chunked, int deflate_level);
// As nlpInitDcParams for a new rank, keeping the flags.
int nlpResetDcParams(dcparams& dc, int rank, bool chunked, int deflate_level);
// Axis counts from 0. 1; nl_err_range (record unchanged) unless 0 <= axis < rank.
// The chunk is stored only when the record is chunked.
int nlpSetDcParamsAxis(dcparams& dc, int axis, hsize_t dim, hsize_t maxdim, hsize_t chunk);
int nlpSetDcParamsFill(dcparams& dc, hid_t type, const void* value);
int nlpSetDcParamsSzip(dcparams& dc, bool on);
int nlpSetDcParamsShuffle(dcparams& dc, bool on);
void nlpFreeDcParams(dcparams& dc);
// A simple dataspace of the record's rank, dims and maxdims (closed by the caller).
hid_t nlpCreateDcParamsSpace(const dcparams& dc);
// A dataset-creation property list: chunk, then shuffle (only with a
// compression), deflate, fill value and szip (mask 33, 16 pixels per block).
hid_t nlpCreateDcParamsPlist(const dcparams& dc);

// --- creating datasets -------------------------------------------------------

// Creates the dataset; its id is stored in `dset` and returned (the caller
// closes it).
hid_t nlpCreateDset(hid_t loc, const std::string& name, const dcparams& dc, hid_t file_type,
                    hid_t& dset);
// Creates the dataset with `type` and writes all its values from `values`
// (`nbytes` long) with the same type in memory. The write status; 0 without
// writing while no-data-write is set.
int nlpCreateWriteDset(hid_t loc, const std::string& name, const dcparams& dc, hid_t type,
                       const void* values, std::size_t nbytes);
// The native float type, the file double type.
int nlpCreateWriteDsetFloat(hid_t loc, const std::string& name, const dcparams& dc,
                            nl_span<const float> values);
int nlpCreateWriteDsetDouble(hid_t loc, const std::string& name, const dcparams& dc,
                             nl_span<const double> values);
// Created with the given file type, written from native memory; the
// no-data-write switch does not apply.
int nlpCreateWriteDsetInt(hid_t loc, const std::string& name, hid_t file_type,
                          const dcparams& dc, nl_span<const int> values);
int nlpCreateWriteDsetUint(hid_t loc, const std::string& name, hid_t file_type,
                           const dcparams& dc, nl_span<const unsigned> values);
int nlpCreateWriteDsetByte(hid_t loc, const std::string& name, hid_t file_type,
                           const dcparams& dc, nl_span<const unsigned char> values);

// --- whole-dataset reads -------------------------------------------------------
// The dataset must be simple and of exactly the expected shape (else
// nl_err_dataset); a wrong type class gives nl_err_type_class.

// Rank 1 of `count` values of class `type_class`, read with `mem_type` into
// `buffer` (`nbytes` long). A failing open passes HDF5's result through.
int nlpReadDset1DTyped(hid_t loc, const std::string& name, hsize_t count, H5T_class_t type_class,
                       hid_t mem_type, void* buffer, std::size_t nbytes);
// Rank 1 of `count` values, any class; a failing open gives nl_err_dataset.
int nlpReadDset1DDouble(hid_t loc, const std::string& name, hsize_t count, nl_span<double> values);
int nlpReadDset1DFloat(hid_t loc, const std::string& name, hsize_t count, nl_span<float> values);
// Integer class, exactly `rank` axes of sizes `dims`.
int nlpReadDsetInt(hid_t loc, const std::string& name, int rank, nl_span<const hsize_t> dims,
                   nl_span<int> values);
// Floating-point class, exactly `rank` axes of sizes `dims`. When the
// location also holds a dataset "Indices", the stored values are a packed
// list: value j goes to position Indices[j] of `values` (indices of -1 are
// skipped, other positions keep what they held). Every index is checked
// against `values` first: one outside it gives nl_err_range and nothing is
// written.
int nlpReadDsetDoubleIndexed(hid_t loc, const std::string& name, int rank,
                             nl_span<const hsize_t> dims, nl_span<double> values);

// --- portion reads ---------------------------------------------------------------
// One rectangular portion (start and count per axis) or the union of n of
// them. The dataset must be of the reader's rank and type class (else
// nl_err_dataset); a portion outside its extent gives nl_err_range. Values
// arrive in storage order, the last axis fastest; in a union every selected
// element arrives once, whatever the order and overlap of the portions.

int nlpReadDset1DIntPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                            nl_span<int> values);
// Prints "<source>:<line>: ERROR: dataset must be H5T_FLOAT" to standard
// output when the dataset is not of the floating-point class.
int nlpReadDset1DDoublePortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                               nl_span<double> values);
int nlpReadDset2DFloatPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                              hsize_t start1, hsize_t count1, nl_span<float> values);
// Prints one line "<source>:<line>: ERROR in nlpReadDset2DDoublePortion: ..."
// to standard output at each failure of its HDF5 steps.
int nlpReadDset2DDoublePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                               hsize_t start1, hsize_t count1, nl_span<double> values);
int nlpReadDset2DIntPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                            hsize_t start1, hsize_t count1, nl_span<int> values);
int nlpReadDset2DBytePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                             hsize_t start1, hsize_t count1, nl_span<unsigned char> values);
// The union of n portions; each of the four arrays holds n entries.
int nlpReadDset2DFloatPortions(hid_t loc, const std::string& name, int n,
                               nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                               nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                               nl_span<float> values);
int nlpReadDset3DDoublePortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                               hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                               nl_span<double> values);
int nlpReadDset3DFloatPortion(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                              hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                              nl_span<float> values);
int nlpReadDset3DDoublePortions(hid_t loc, const std::string& name, int n,
                                nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                                nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                                nl_span<const hsize_t> starts2, nl_span<const hsize_t> counts2,
                                nl_span<double> values);

// --- writes at offsets ---------------------------------------------------------------
// A failing open passes HDF5's result through; any failure after the open
// (rank, class, growth beyond maxdims, a failed extension or write) gives
// nl_err_dataset, with nothing written.

// Writes `count` values from `start` of a rank-1 dataset, extending it to
// start + count when it is shorter; no class check.
int nlpWriteDset1DPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                          hid_t mem_type, const void* values, std::size_t nbytes);
int nlpWriteDset1DDoublePortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                                nl_span<const double> values);
int nlpWriteDset1DFloatPortion(hid_t loc, const std::string& name, hsize_t start, hsize_t count,
                               nl_span<const float> values);
// Writes a rows x columns block at (row_start, col_start) of a rank-2
// dataset, growing either axis as needed; the memory type's class must be
// the dataset's.
int nlpWriteDset2DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t row_start,
                       hsize_t rows, hsize_t col_start, hsize_t cols, const void* values,
                       std::size_t nbytes);
int nlpWriteDset2DFloatRows(hid_t loc, const std::string& name, hsize_t row_start, hsize_t rows,
                            hsize_t col_start, hsize_t cols, nl_span<const float> values);
// The rank-3 twin: axes 0 and 1 grow as needed, axis 2 must already hold
// the block.
int nlpWriteDset3DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t row_start,
                       hsize_t rows, hsize_t start1, hsize_t count1, hsize_t start2,
                       hsize_t count2, const void* values, std::size_t nbytes);

// --- appends -------------------------------------------------------------------------
// Grow the dataset along its growing axis by the caller's count and write
// the block at the old end. The other axes must have the caller's sizes,
// the new size must be within maxdims and the class must be the
// operation's; a failed check or extension gives nl_err_dataset, any other
// failed HDF5 call its result.

// Floating-point class; while no-data-write is set they extend the dataset,
// write nothing and return 0.
int nlpAppendDset1DDouble(hid_t loc, const std::string& name, hsize_t count,
                          nl_span<const double> values);
int nlpAppendDset1DFloat(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const float> values);
int nlpAppendDset1DInt(hid_t loc, const std::string& name, hsize_t count, nl_span<const int> values);
int nlpAppendDset2DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                             nl_span<const float> values);
int nlpAppendDset2DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                              nl_span<const double> values);
int nlpAppendDset2DByteRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                            nl_span<const unsigned char> values);
// Grows axis 1; `rows` must equal the dataset's row count.
int nlpAppendDset2DDoubleColumns(hid_t loc, const std::string& name, hsize_t cols, hsize_t rows,
                                 nl_span<const double> values);
int nlpAppendDset3DDouble(hid_t loc, const std::string& name, hsize_t count0, hsize_t size1,
                          hsize_t size2, nl_span<const double> values);
int nlpAppendDset3DFloat(hid_t loc, const std::string& name, hsize_t count0, hsize_t size1,
                         hsize_t size2, nl_span<const float> values);

// --- strings -------------------------------------------------------------------------
// Strings are C strings with NUL-terminated padding, of size length + 1.

// Reads a one-element string dataset. nl_err_dataspace when not simple,
// nl_err_range when not of exactly one element.
int nlpReadDsetString(hid_t loc, const std::string& name, std::string& text);
// A one-element string dataset (dims and maxdims 1, contiguous).
int nlpWriteDsetString(hid_t loc, const std::string& name, const std::string& text);
// A rank-1 dataset of `count` strings of size width + 1 (one chunk of
// count, deflate 9), from `texts`, which holds count slots of width + 1
// characters.
int nlpWriteDsetStrings(hid_t loc, const std::string& name, hsize_t count, std::size_t width,
                        nl_span<const char> texts);

// --- attributes ------------------------------------------------------------------------

// Always 1; `exists` tells whether the attribute opens (probed quietly).
int nlpAttributeExists(hid_t loc, const std::string& name, bool& exists);
// Reads `count` strings: a rank-0 attribute needs count 1, a rank-1 one
// `count` entries (else nl_err_range); not a string nl_err_type_class; not
// simple nl_err_dataspace. The attribute is opened quietly.
int nlpReadAttributeString(hid_t loc, const std::string& name, hsize_t count,
                           std::vector<std::string>& texts);
// Integer class (nl_err_type_class), rank 1 (nl_err_dataspace) of `count`
// values (nl_err_range).
int nlpReadAttributeInt(hid_t loc, const std::string& name, hsize_t count, nl_span<int> values);
// -1 when the attribute does not exist; otherwise as the int reader, for
// the floating-point class.
int nlpReadAttributeFloat(hid_t loc, const std::string& name, hsize_t count, nl_span<float> values);
int nlpReadAttributeDouble(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<double> values);
// Creates a one-element string attribute; fails when it exists.
int nlpWriteAttributeString(hid_t loc, const std::string& name, const std::string& text);
// Writes into the attribute when it exists (it must hold exactly `count`
// values, else nl_err_range), else creates it (native int, `count` values).
int nlpWriteAttributeInt(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const int> values);
// Create an attribute of the file float / file double type; fail when it exists.
int nlpWriteAttributeFloat(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<const float> values);
int nlpWriteAttributeDouble(hid_t loc, const std::string& name, hsize_t count,
                            nl_span<const double> values);

// --- dimensions ------------------------------------------------------------------------

// The rank (HDF5's result); dims and maxdims are filled when it is positive.
int nlpGetDataspaceDims(hid_t space, int& rank, std::vector<hsize_t>& dims,
                        std::vector<hsize_t>& maxdims);
// As above for a named dataset; -1 when it cannot be opened or its
// dataspace read.
int nlpGetDsetDims(hid_t loc, const std::string& name, int& rank, std::vector<hsize_t>& dims,
                   std::vector<hsize_t>& maxdims);

// --- groups ------------------------------------------------------------------------------

// Opens or creates every component of `path` ("A/B/C", relative to `loc`;
// a leading "/" or an empty path has no component, a doubled "/" ends the
// path). A last component created here gets the attribute "Grouptype" =
// group_type; one that existed must already carry exactly that type (else
// nl_err_dataset). Returns the open id of the last group (the caller closes
// it); -1 when the path has no component.
hid_t nlpCreateGroupPath(hid_t loc, const std::string& path, const std::string& group_type);
// Reads "Grouptype" quietly; the read's status.
int nlpReadGroupType(hid_t group, std::string& group_type);
// 1 when the group's "Grouptype" exists and is exactly group_type, else 0.
int nlpCheckGroupType(hid_t group, const std::string& group_type);

// Decides whether a typed group is a match, given the group and its
// "Grouptype"; a search without one matches the type exactly.
using group_matcher = bool (*)(hid_t group, const std::string& group_type);

// The state of one recursive search for groups of a type.
struct group_search {
  enum search_mode { count, collect };
  std::string group_type;
  group_matcher accept = nullptr;  // instead of group_type when set
  search_mode mode = count;
  bool recurse = false;  // descend into typed groups other than "Generic"
  int matches = 0;       // count mode: groups found
  int capacity = 0;      // collect mode: slots of the caller's array
  int width = 0;         // count mode: longest path + NUL; collect mode: slot width
  int collected = 0;     // collect mode: paths stored
  nl_span<char> paths;   // collect mode: capacity slots of width characters
  // The groups on the way down (object addresses): a hard link back to one
  // of them is not followed, so a cyclic file cannot make the search loop.
  std::vector<haddr_t> ancestors;
};

// Searches below a file (from its root) or a group, in name order. Members
// without "Grouptype" and "Generic" groups are always searched; other typed
// groups only with the recurse flag. 0; -1 for a location that is neither a
// file nor a group; nl_err_memory in collect mode when a path does not fit
// its slot or the slots are full; an HDF5 failure.
int nlpRecurseCountGroups(hid_t loc, group_search& search);
// 1, with the number of groups of the type and the longest path length
// (NUL included); a failing search passes its status through.
int nlpCountGroupsOfType(hid_t loc, const std::string& group_type, int& count, int& width,
                         bool recurse, group_matcher accept = nullptr);
// Collects the paths (without leading "/") into `paths`, `count` slots of
// `width` characters, and makes those found below a group relative to it.
// 1; nl_err_memory when `paths` is smaller than count x width or the
// search runs out of room; a failing search passes its status through.
int nlpGetGroupPathsOfType(hid_t loc, const std::string& group_type, int count, int width,
                           nl_span<char> paths, bool recurse, group_matcher accept = nullptr);
// 0 and the object's path without its leading "/"; -1 when the path is
// only "/" or the object has none.
int nlpGetObjectPath(hid_t object, std::string& path);
// 1 after unlinking every member of the group; the first HDF5 failure otherwise.
int nlpDeleteGroupMembers(hid_t group);

// --- interleaved blocks --------------------------------------------------------------------
// An interleaved array is a run of blocks of `block_size` values, each
// followed by `gap` values of something else (the gap counts values). Block
// i starts at i x (block_size + gap). Gather copies `count` blocks from
// block `first` on into a packed array; scatter copies them back. 1;
// nl_err_range when a block lies outside the interleaved array or the
// packed array is too short.

int nlpGatherDoubleBlocks(nl_span<const double> interleaved, hsize_t block_size, hsize_t first,
                          hsize_t count, hsize_t gap, std::vector<double>& packed);
int nlpGatherIntBlocks(nl_span<const int> interleaved, hsize_t block_size, hsize_t first,
                       hsize_t count, hsize_t gap, std::vector<int>& packed);
int nlpScatterDoubleBlocks(nl_span<const double> packed, hsize_t block_size, hsize_t first,
                           hsize_t count, hsize_t gap, nl_span<double> interleaved);
int nlpScatterIntBlocks(nl_span<const int> packed, hsize_t block_size, hsize_t first,
                        hsize_t count, hsize_t gap, nl_span<int> interleaved);

namespace nolu_detail {

// Opens a group with HDF5 reporting off: for groups that may be missing.
inline hid_t open_group_quietly(hid_t loc, const std::string& path) {
  hdf5_reporting_off quiet;
  return H5Gopen2(loc, path.c_str(), H5P_DEFAULT);
}

}  // namespace nolu_detail

}  // namespace xur
