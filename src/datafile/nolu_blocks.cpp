// Copies between interleaved arrays of blocks and packed arrays.

#include <algorithm>

#include "datafile/nolu_private.h"
#include "datafile/nolu_util.h"

namespace xur {

namespace {

// Offset of block `first + count - 1`'s end in the interleaved array, or
// false on overflow.
bool blocks_end(hsize_t block_size, hsize_t first, hsize_t count, hsize_t gap, hsize_t& end) {
  // An empty request ends at 0 and so passes whatever `first` is. It must leave here, because
  // `count - 1` on the unsigned type would wrap to the largest value.
  if (count == 0) {
    end = 0;
    return true;
  }
  hsize_t stride = 0, last = 0, offset = 0;
  // The last block is placed by its index times the stride, and the gap after it is not asked for.
  // With block_size 3, gap 2, first 1 and count 2 the stride is 5, the last block 2, its offset 10
  // and the end 13.
  return nolu_detail::add_sizes(block_size, gap, stride) &&
         nolu_detail::add_sizes(first, count - 1, last) &&
         nolu_detail::product(std::vector<hsize_t>{last, stride}.data(), 2, offset) &&
         nolu_detail::add_sizes(offset, block_size, end);
}

// Refuses before `packed` is touched, so a range error leaves the caller's vector as it was. With
// block_size 2, gap 1, first 1 and count 2, entries 3, 4, 6 and 7 land in packed 0 to 3.
template <class T>
int gather(nl_span<const T> interleaved, hsize_t block_size, hsize_t first, hsize_t count,
           hsize_t gap, std::vector<T>& packed) {
  hsize_t end = 0, total = 0;
  if (!blocks_end(block_size, first, count, gap, end) || end > interleaved.size() ||
      !nolu_detail::product(std::vector<hsize_t>{block_size, count}.data(), 2, total))
    return nl_err_range;
  packed.assign(static_cast<std::size_t>(total), T());
  // The sum was checked in blocks_end, except for count 0, where the loop does not run.
  const hsize_t stride = block_size + gap;
  for (hsize_t b = 0; b < count; ++b) {
    const T* from = interleaved.data() + (first + b) * stride;
    std::copy(from, from + block_size, packed.begin() + static_cast<std::ptrdiff_t>(b * block_size));
  }
  return 1;
}

// The reverse of gather. Both spans are measured before the first copy, so a refused call writes
// nothing, and the gap entries between blocks keep their values.
template <class T>
int scatter(nl_span<const T> packed, hsize_t block_size, hsize_t first, hsize_t count,
            hsize_t gap, nl_span<T> interleaved) {
  hsize_t end = 0, total = 0;
  if (!blocks_end(block_size, first, count, gap, end) || end > interleaved.size() ||
      !nolu_detail::product(std::vector<hsize_t>{block_size, count}.data(), 2, total) ||
      total > packed.size())
    return nl_err_range;
  const hsize_t stride = block_size + gap;
  for (hsize_t b = 0; b < count; ++b) {
    const T* from = packed.data() + b * block_size;
    std::copy(from, from + block_size, interleaved.data() + (first + b) * stride);
  }
  return 1;
}

}  // namespace

int nlpGatherDoubleBlocks(nl_span<const double> interleaved, hsize_t block_size, hsize_t first,
                          hsize_t count, hsize_t gap, std::vector<double>& packed) {
  return gather(interleaved, block_size, first, count, gap, packed);
}

int nlpGatherIntBlocks(nl_span<const int> interleaved, hsize_t block_size, hsize_t first,
                       hsize_t count, hsize_t gap, std::vector<int>& packed) {
  return gather(interleaved, block_size, first, count, gap, packed);
}

int nlpScatterDoubleBlocks(nl_span<const double> packed, hsize_t block_size, hsize_t first,
                           hsize_t count, hsize_t gap, nl_span<double> interleaved) {
  return scatter(packed, block_size, first, count, gap, interleaved);
}

int nlpScatterIntBlocks(nl_span<const int> packed, hsize_t block_size, hsize_t first,
                        hsize_t count, hsize_t gap, nl_span<int> interleaved) {
  return scatter(packed, block_size, first, count, gap, interleaved);
}

}  // namespace xur
