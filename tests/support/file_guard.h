#pragma once
// The user's input files of a test, hashed when the guard is made and
// compared after the run: a run reads its inputs and never changes them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace xur::test {

// FNV-1a over the whole content of the file.
inline std::uint64_t content_hash(const std::string& path) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : read_file(path)) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

class file_guard {
 public:
  explicit file_guard(std::vector<std::string> paths) {
    for (auto& p : paths) {
      const std::uint64_t h = content_hash(p);
      files_.emplace_back(std::move(p), h);
    }
  }
  // Each file is still there with the content it had.
  ::testing::AssertionResult unchanged() const {
    for (const auto& [path, hash] : files_) {
      if (!file_exists(path)) return ::testing::AssertionFailure() << path << " is gone";
      if (content_hash(path) != hash) return ::testing::AssertionFailure() << path << " was changed";
    }
    return ::testing::AssertionSuccess();
  }

 private:
  std::vector<std::pair<std::string, std::uint64_t>> files_;
};

}  // namespace xur::test
