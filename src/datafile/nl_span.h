#pragma once
// A caller's buffer with its capacity. The data file library never lets a
// file decide how much it writes into memory: every read and every write
// checks the number of values it needs against the span it is given.

#include <cstddef>
#include <type_traits>
#include <vector>

namespace xur {

template <class T>
class nl_span {
 public:
  nl_span() = default;
  nl_span(T* data, std::size_t size) : data_(data), size_(data ? size : 0) {}
  template <std::size_t N>
  nl_span(T (&a)[N]) : data_(a), size_(N) {}
  // From a vector (a const vector gives a span of const values).
  template <class U, class = std::enable_if_t<std::is_same_v<std::remove_const_t<T>, U>>>
  nl_span(std::vector<U>& v) : data_(v.data()), size_(v.size()) {}
  template <class U, class = std::enable_if_t<std::is_const_v<T> &&
                                              std::is_same_v<std::remove_const_t<T>, U>>>
  nl_span(const std::vector<U>& v) : data_(v.data()), size_(v.size()) {}
  // A span of values can always be read as a span of const values.
  template <class U, class = std::enable_if_t<std::is_const_v<T> && !std::is_const_v<U> &&
                                              std::is_same_v<std::remove_const_t<T>, U>>>
  nl_span(nl_span<U> s) : data_(s.data()), size_(s.size()) {}

  T* data() const { return data_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace xur
