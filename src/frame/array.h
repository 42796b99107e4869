/*
 * Three containers that each keep their elements in one contiguous std::vector and turn subscripts
 * counted from 1 into an offset from 0. The extents and the vector's length are set together by
 * resize and clear, and the subscript operators rely on that agreement, so code that takes the
 * vector through vec() must not change its length in array2 or array3. Subscripts are checked by
 * assert alone, which vanishes when NDEBUG is defined.
 */
#pragma once
// 1-based arrays in column-major order, so that code reads like the
// algorithm: cells, faces, nodes, classes and layers count from 1, and an
// index of 0 means "none". Two-dimensional arrays put the fast index first
// (face slot by cell: a(k, i)), three-dimensional ones likewise (a(i, k, l)).

#include <cassert>
#include <cstddef>
#include <vector>

namespace xur {

// T cannot be bool where elements are accessed: std::vector<bool> hands out proxies, not the T&
// returned here.
template <class T>
class array1 {
 public:
  array1() = default;
  explicit array1(int n, const T& init = T()) : data_(n > 0 ? n : 0, init) {}

  // Old contents are discarded, not kept: assign sets each element to init. A negative n counts as
  // 0.
  void resize(int n, const T& init = T()) { data_.assign(n > 0 ? n : 0, init); }
  void fill(const T& v) { data_.assign(data_.size(), v); }
  // Clearing a vector keeps its capacity; shrink_to_fit asks for the memory to be given back.
  void clear() { data_.clear(); data_.shrink_to_fit(); }

  int size() const { return static_cast<int>(data_.size()); }
  bool empty() const { return data_.empty(); }

  T& operator()(int i) {
    assert(i >= 1 && i <= size());
    // An index of 0, meaning "none", would wrap to a huge offset here, so callers test for it
    // before subscripting.
    return data_[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(int i) const {
    assert(i >= 1 && i <= size());
    return data_[static_cast<std::size_t>(i - 1)];
  }

  // The raw pointer counts from 0: data()[0] is element 1. A later resize or clear can leave it
  // dangling.
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& vec() { return data_; }
  const std::vector<T>& vec() const { return data_; }

  auto begin() { return data_.begin(); }
  auto end() { return data_.end(); }
  auto begin() const { return data_.begin(); }
  auto end() const { return data_.end(); }

 private:
  std::vector<T> data_;
};

template <class T>
class array2 {
 public:
  array2() = default;
  array2(int n1, int n2, const T& init = T()) { resize(n1, n2, init); }

  void resize(int n1, int n2, const T& init = T()) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    // The extents are widened before multiplying, because an int product could overflow: 50000 by
    // 50000 is 2.5e9, above the int limit of 2147483647.
    data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_), init);
  }
  void fill(const T& v) { data_.assign(data_.size(), v); }
  // The extents go to 0 along with the data, so the asserts reject any subscript afterwards.
  void clear() { n1_ = n2_ = 0; data_.clear(); data_.shrink_to_fit(); }

  int size1() const { return n1_; }
  int size2() const { return n2_; }
  bool empty() const { return data_.empty(); }

  T& operator()(int i, int j) {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_);
    // With n1_ = 4, element (3, 2) lies at 2 + 4 * 1 = 6. Neighbours in i are adjacent in memory,
    // so the inner loop should run over i.
    return data_[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(n1_) * static_cast<std::size_t>(j - 1)];
  }
  const T& operator()(int i, int j) const {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_);
    return data_[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(n1_) * static_cast<std::size_t>(j - 1)];
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& vec() { return data_; }
  const std::vector<T>& vec() const { return data_; }

 private:
  int n1_ = 0, n2_ = 0;
  std::vector<T> data_;
};

template <class T>
class array3 {
 public:
  array3() = default;
  array3(int n1, int n2, int n3, const T& init = T()) { resize(n1, n2, n3, init); }

  void resize(int n1, int n2, int n3, const T& init = T()) {
    n1_ = n1 > 0 ? n1 : 0;
    n2_ = n2 > 0 ? n2 : 0;
    n3_ = n3 > 0 ? n3 : 0;
    data_.assign(static_cast<std::size_t>(n1_) * static_cast<std::size_t>(n2_) * static_cast<std::size_t>(n3_), init);
  }
  void fill(const T& v) { data_.assign(data_.size(), v); }
  void clear() { n1_ = n2_ = n3_ = 0; data_.clear(); data_.shrink_to_fit(); }

  int size1() const { return n1_; }
  int size2() const { return n2_; }
  int size3() const { return n3_; }
  bool empty() const { return data_.empty(); }

  T& operator()(int i, int j, int k) {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_ && k >= 1 && k <= n3_);
    return data_[index(i, j, k)];
  }
  const T& operator()(int i, int j, int k) const {
    assert(i >= 1 && i <= n1_ && j >= 1 && j <= n2_ && k >= 1 && k <= n3_);
    return data_[index(i, j, k)];
  }

  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }
  std::vector<T>& vec() { return data_; }
  const std::vector<T>& vec() const { return data_; }

 private:
  // For extents 2, 3, 2 the last element (2, 3, 2) lies at 1 + 2 * (2 + 3 * 1) = 11, the end of 12
  // elements.
  std::size_t index(int i, int j, int k) const {
    return static_cast<std::size_t>(i - 1) +
           static_cast<std::size_t>(n1_) * (static_cast<std::size_t>(j - 1) +
                                            static_cast<std::size_t>(n2_) * static_cast<std::size_t>(k - 1));
  }
  int n1_ = 0, n2_ = 0, n3_ = 0;
  std::vector<T> data_;
};

}  // namespace xur
