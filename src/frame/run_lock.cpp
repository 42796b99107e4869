/*
 * Holds an exclusive flock through one open descriptor: take stores it only once the lock is
 * granted, and the destructor's close releases it.
 */
#include "frame/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xur {

run_lock::~run_lock() {
  if (fd_ >= 0) ::close(fd_);
}

bool run_lock::take(const std::string& path, std::string& reason) {
  if (fd_ >= 0) return true;
  // Close-on-exec keeps a program started by the run from inheriting the lock.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before the close, which may change it.
    reason = errno == EWOULDBLOCK ? "Another run in this folder holds it" : std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace xur
