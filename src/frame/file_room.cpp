#include "frame/file_room.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace xur {

std::string take_file_room(const std::string& name, long long bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  std::string reason;
  struct stat st {};
  rlimit limit{};
  if (::fstat(fd, &st) != 0) {
    reason = std::strerror(errno);
  } else if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
             static_cast<rlim_t>(st.st_size) + static_cast<rlim_t>(bytes) > limit.rlim_cur) {
    reason = std::strerror(EFBIG);
  } else if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, st.st_size, static_cast<off_t>(bytes)) != 0) {
    const int e = errno;
    if (e != EOPNOTSUPP && e != ENOSYS) reason = std::strerror(e);
  }
  ::close(fd);
  return reason;
}

}  // namespace xur
