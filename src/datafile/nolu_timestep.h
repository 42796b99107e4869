#pragma once
// The time-step primitives of the model data file library: reads of parts
// of the rank-1, -2 and -3 datasets of a dataset group, appends that grow
// them by rows, block, union and point access, and the "NumTimes" views.
//
// `loc` is always the dataset group, which may carry the int attribute
// "NumTimes", the number of valid time steps. The primitives see a dataset
// through a view that limits its first dimension:
//   - reader view: limited to "NumTimes";
//   - writer view: limited to "NumTimes" - 1 (the step writers raise
//     "NumTimes" before they add the step's rows);
//   - a missing attribute or a limit of 0 or less limits nothing, and a
//     limit above the first dimension leaves it unchanged.
// So readers see min(stored rows, "NumTimes") steps, and writers put the
// next step at row min(stored rows, "NumTimes" - 1), over rows that a
// smaller "NumTimes" had hidden. Rows beyond stay in the file: datasets
// are never shrunk.
//
// Results: 0 or more is success; nl_err_dataset (-4304) for a dataset that
// is missing or of the wrong rank, type class or shape, nl_err_range
// (-4301) for a selection outside the dataset as the view sees it or a
// caller buffer that is too small; other failures are HDF5's own results.
// Starts and counts are 0-based, unsigned 64-bit.

#include <hdf5.h>

#include <string>
#include <vector>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur {

enum class nlt_view { none, reader, writer };
enum class nlt_access { read, write };

// Rank, dims and maxdims of a dataset's simple dataspace, the first
// dimension limited by the view. 0; HDF5's status when the dataset or its
// dataspace cannot be had; nl_err_dataset when the dataspace is not simple.
int nltGetSimpleDataspaceInfoFromName(hid_t loc, const std::string& name, nlt_view view,
                                      int& rank, std::vector<hsize_t>& dims,
                                      std::vector<hsize_t>& maxdims);
// "NumTimes", or -1 when it is missing; returns 1.
int nltReadNumTimes(hid_t loc, int& num_times);
// When "NumTimes" exists, writes it back increased by 1. 1, or the failing
// read's or write's status.
int nltIncrementNumTimes(hid_t loc);

// --- reads (reader view) ------------------------------------------------------

// All `count` values of a rank-1 dataset; nl_err_dataset unless the view
// shows exactly `count`.
int nltReadDset1DDoublePart(hid_t loc, const std::string& name, hsize_t count,
                            nl_span<double> values);
int nltReadDset1DFloatPart(hid_t loc, const std::string& name, hsize_t count,
                           nl_span<float> values);
// A rectangle of a rank-2 dataset as floats (the rank is checked, the
// class is not: HDF5 converts).
int nltReadDset2DFloatPart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                           hsize_t rows, hsize_t cols, nl_span<float> values);
// `cols` values of one row of a rank-2 floating-point dataset as doubles.
// Prints one line "nolu_timestep.cpp:<line>: ERROR in
// nltReadDset2DDoublePortion: ..." to standard output at each failure.
int nltReadDset2DDoublePortion(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                               hsize_t cols, nl_span<double> values);
// Rectangles of a rank-2 integer dataset as ints, as unsigned bytes.
int nltReadDset2DIntPart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                         hsize_t rows, hsize_t cols, nl_span<int> values);
int nltReadDset2DBytePart(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                          hsize_t rows, hsize_t cols, nl_span<unsigned char> values);
// A box of a rank-3 floating-point dataset.
int nltReadDset3DDoublePart(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                            hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                            nl_span<double> values);
int nltReadDset3DFloatPart(hid_t loc, const std::string& name, hsize_t start0, hsize_t count0,
                           hsize_t start1, hsize_t count1, hsize_t start2, hsize_t count2,
                           nl_span<float> values);

// --- appends (writer view) -------------------------------------------------------

// Extends a rank-1 floating-point dataset to (seen length + count), within
// its maximum, and writes the values at the seen length. While no-data-write
// is set the dataset is extended and nothing is written (status 0).
int nltAppendDset1DDouble(hid_t loc, const std::string& name, hsize_t count,
                          nl_span<const double> values);
int nltAppendDset1DFloat(hid_t loc, const std::string& name, hsize_t count,
                         nl_span<const float> values);
// Extends a rank-2 (rank-3) dataset of the memory type's class by `rows`
// rows after the seen ones; the other sizes must be the dataset's.
int nltGrowDset2DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t rows,
                      hsize_t cols);
int nltGrowDset3DRows(hid_t loc, const std::string& name, hid_t mem_type, hsize_t rows,
                      hsize_t size1, hsize_t size2);
// Grow by rows as above and write the new rows.
int nltAppendDset2DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                             nl_span<const float> values);
int nltAppendDset2DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                              nl_span<const double> values);
int nltAppendDset2DByteRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t cols,
                            nl_span<const unsigned char> values);
int nltAppendDset3DFloatRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t size1,
                             hsize_t size2, nl_span<const float> values);
int nltAppendDset3DDoubleRows(hid_t loc, const std::string& name, hsize_t rows, hsize_t size1,
                              hsize_t size2, nl_span<const double> values);
// Writes a block of floats at (row, col) of a rank-2 floating-point
// dataset, extending it first when the block reaches beyond the seen
// extent (within the maximum dimensions, else nl_err_dataset).
int nltWriteDset2DFloatBlock(hid_t loc, const std::string& name, hsize_t row, hsize_t col,
                             hsize_t rows, hsize_t cols, nl_span<const float> values);

// --- unions and points (no view) ---------------------------------------------------

// Selects the union of n rectangles on a rank-2 dataspace; each array
// holds n entries. The last selection call's status.
int nltSelectHyperslabUnion(hid_t space, int n, nl_span<const hsize_t> starts0,
                            nl_span<const hsize_t> counts0, nl_span<const hsize_t> starts1,
                            nl_span<const hsize_t> counts1);
// Reads or writes, as floats, the union of n rectangles of a rank-2
// floating-point dataset, every selected element once, in storage order.
int nltAccessDset2DFloatUnion(hid_t loc, const std::string& name, int n,
                              nl_span<const hsize_t> starts0, nl_span<const hsize_t> counts0,
                              nl_span<const hsize_t> starts1, nl_span<const hsize_t> counts1,
                              nlt_access mode, nl_span<float> values);
// Selects `npoints` points of `rank` coordinates each (point after point).
int nltSelectElements(hid_t space, int rank, hsize_t npoints, nl_span<const hsize_t> coords);
// Reads or writes one float per listed point, in the order listed, of a
// floating-point dataset of `rank` axes (nl_err_dataset when the rank
// differs, nl_err_range for a point outside it).
int nltAccessDsetFloatElements(hid_t loc, const std::string& name, int rank, hsize_t npoints,
                               nl_span<const hsize_t> coords, nlt_access mode,
                               nl_span<float> values);

}  // namespace xur
