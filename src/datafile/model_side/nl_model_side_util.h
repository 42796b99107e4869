#pragma once
// Conversions between the models' arguments and the library's, shared by
// the sources of the model-side procedures.

#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

#include "datafile/nl_span.h"
#include "datafile/nolu_status.h"

namespace xur::nl_model_detail {

// The models' reals as the library's floats: the same memory while the two
// types agree, else a converted copy.
template <class R>
class floats_in {
 public:
  explicit floats_in(nl_span<const R> values) {
    if constexpr (std::is_same_v<R, float>) {
      span_ = values;
    } else {
      copy_.assign(values.data(), values.data() + values.size());
      span_ = nl_span<const float>(copy_);
    }
  }
  nl_span<const float> span() const { return span_; }

 private:
  nl_span<const float> span_;
  std::vector<float> copy_;
};

// A buffer of the library's floats for the models' reals: the same memory
// while the two types agree, else a copy whose values go back to the
// models' buffer when this goes out of scope.
template <class R>
class floats_out {
 public:
  explicit floats_out(nl_span<R> values) : target_(values) {
    if constexpr (std::is_same_v<R, float>) {
      span_ = values;
    } else {
      copy_.assign(values.data(), values.data() + values.size());
      span_ = nl_span<float>(copy_);
    }
  }
  ~floats_out() {
    if constexpr (!std::is_same_v<R, float>) {
      for (std::size_t i = 0; i < copy_.size(); ++i) target_[i] = static_cast<R>(copy_[i]);
    }
  }
  floats_out(const floats_out&) = delete;
  floats_out& operator=(const floats_out&) = delete;
  nl_span<float> span() const { return span_; }

 private:
  nl_span<R> target_;
  nl_span<float> span_;
  std::vector<float> copy_;
};

// A step index handed out by the library, as the models' integer.
inline int narrowed(std::int64_t step) { return static_cast<int>(step); }

// Reads `count` activity flags through `read` into a byte buffer and
// stores them as 1 (any nonzero byte) or 0 into the models' integers. A
// models' buffer too small for `count` gives nl_err_range, nothing read.
template <class Read>
int read_flags(nl_span<int> flags, int count, Read read) {
  const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
  if (n > flags.size()) return nl_err_range;
  std::vector<unsigned char> bytes;
  try {
    bytes.assign(n, 0);
  } catch (const std::exception&) {
    return nl_err_memory;
  }
  const int status = read(nl_span<unsigned char>(bytes.data(), bytes.size()));
  if (status >= 0)
    for (std::size_t i = 0; i < n; ++i) flags[i] = bytes[i] != 0 ? 1 : 0;
  return status;
}

}  // namespace xur::nl_model_detail
