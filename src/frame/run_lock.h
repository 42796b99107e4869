#pragma once
// The lock that keeps two runs out of one folder: an exclusive lock on a
// file there, held as long as the object lives. The kernel drops it when
// the process ends in any way, so a killed run never leaves its folder
// locked.

#include <string>

namespace xur {

class run_lock {
 public:
  run_lock() = default;
  ~run_lock();
  run_lock(const run_lock&) = delete;
  run_lock& operator=(const run_lock&) = delete;

  // Opens (or creates, never truncating) `path` and takes the lock without
  // waiting. False when another process holds it or the file cannot be
  // opened; `reason` then says which.
  bool take(const std::string& path, std::string& reason);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace xur
