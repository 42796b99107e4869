#include "frame/file_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xur {

namespace {

// Sets room aside past the end of the open file `fd`: `bytes` more, or,
// with `end` at 0 or above, as much as lets the file reach `end` bytes. The
// reason when it cannot be had.
std::string room_reason(int fd, long long bytes, long long end = -1) {
  struct stat st {};
  rlimit limit{};
  if (::fstat(fd, &st) != 0) return std::strerror(errno);
  if (end >= 0) bytes = end > st.st_size ? end - static_cast<long long>(st.st_size) : 0;
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(st.st_size) + static_cast<rlim_t>(bytes) > limit.rlim_cur) {
    return std::strerror(EFBIG);
  }
  if (bytes > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(bytes)) != 0) {
    const int e = errno;
    if (e != EOPNOTSUPP && e != ENOSYS) return std::strerror(e);
  }
  return std::string();
}

}  // namespace

std::string take_file_room(const std::string& name, long long bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const std::string reason = room_reason(fd, bytes);
  ::close(fd);
  return reason;
}

std::string take_file_room_to(const std::string& name, long long end) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const std::string reason = room_reason(fd, 0, end < 0 ? 0 : end);
  ::close(fd);
  return reason;
}

void release_file_room(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  // A file that cannot be cut keeps the room; it is whole either way.
  if (::fstat(fd, &st) == 0) {
    [[maybe_unused]] const int cut = ::ftruncate(fd, st.st_size);
  }
  ::close(fd);
}

std::string room_for_new_file(const std::string& name, long long bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return std::strerror(errno);
  const std::string reason = room_reason(fd, bytes);
  ::close(fd);
  ::unlink(name.c_str());
  return reason;
}

file_identity identity_of(const std::string& name) {
  struct stat st {};
  file_identity id;
  if (::stat(name.c_str(), &st) != 0) return id;
  id.device = static_cast<unsigned long long>(st.st_dev);
  id.inode = static_cast<unsigned long long>(st.st_ino);
  id.known = true;
  return id;
}

}  // namespace xur
