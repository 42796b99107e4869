/*
 * Gives tests their surroundings: throwaway folders, a size-limited tmpfs, child processes with
 * captured output, generated grids, and text reading and matching. The grid makers run the fixture
 * tool through run_program inside the caller's folder, throw when it fails, and return the text of
 * the card file it wrote. run_program itself takes a scratch folder for the child's input and
 * output, so child runs rest on the same folder code the tests use. The text checks build on
 * read_file and split_lines.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace xur::test {

scratch_dir::scratch_dir(const std::string& tag) {
  static std::atomic<int> counter{0};
  fs::path base = fs::path(XUR_BINARY_DIR) / "scratch";
  fs::create_directories(base);
  // create_directory returns false when the name already exists, for instance left over from an
  // earlier process with the same pid; the loop then takes the next counter value, so a folder is
  // never shared.
  for (;;) {
    fs::path p = base / (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    if (fs::create_directory(p)) {
      path_ = p.string();
      break;
    }
  }
}

scratch_dir::~scratch_dir() {
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void scratch_dir::write(const std::string& name, const std::string& content) const {
  fs::path p = fs::path(path_) / name;
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << content;
}

// A failed mount does not throw: mounted_ stays unset and reason_ keeps the system's message, so a
// caller can tell that there is no limited disk. With 64 kbytes the mount options read
// "size=64k,mode=0755".
small_disk::small_disk(long kbytes, const std::string& tag) {
  static std::atomic<int> counter{0};
  fs::path base = fs::path(XUR_BINARY_DIR) / "scratch";
  fs::create_directories(base);
  fs::path p = base / (tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::error_code ec;
  fs::create_directory(p, ec);
  path_ = p.string();
  const std::string options = "size=" + std::to_string(kbytes) + "k,mode=0755";
  if (::mount("tmpfs", path_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    reason_ = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) + ")";
  }
}

small_disk::~small_disk() {
  // The unmount comes before remove_all, which then only has the empty mount point to delete.
  // MNT_DETACH takes the mount out of the tree even while a file on it is still open.
  if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void small_disk::write(const std::string& name, const std::string& content) const {
  std::ofstream f(fs::path(path_) / name, std::ios::binary);
  f << content;
}

// Appends to the file "fill" until at most `keep` bytes are free. The free space is measured again
// after each write, because a file system hands out whole blocks and the bytes written do not tell
// what is left.
void small_disk::fill(long keep) const {
  const int fd = ::open((fs::path(path_) / "fill").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return;
  const std::vector<char> block(4096, 'x');
  for (long left = free_bytes(); left > keep; left = free_bytes()) {
    // The last write is cut to the excess: with 8192 bytes free and 6000 to keep, it asks for 2192
    // bytes.
    const long n = std::min<long>(static_cast<long>(block.size()), left - keep);
    if (::write(fd, block.data(), static_cast<std::size_t>(n)) <= 0) break;
  }
  ::close(fd);
}

long small_disk::free_bytes() const {
  struct statvfs s {};
  // The -1 of a failed query also ends the loop in fill for a `keep` of zero or more.
  if (::statvfs(path_.c_str(), &s) != 0) return -1;
  return static_cast<long>(s.f_bavail) * static_cast<long>(s.f_frsize);
}

// Runs in the child after fork and does not return: it becomes the program or exits with 127.
void exec_child(const std::vector<std::string>& argv, const std::string& cwd, int in_fd,
                const std::string& out_path) {
  // Opened before chdir, so a relative out_path counts from the parent's directory, while a
  // relative argv[0] is looked up from cwd.
  const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (::chdir(cwd.c_str()) != 0 || out < 0) _exit(127);
  ::dup2(in_fd, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  _exit(127);
}

run_result run_program(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::string& input) {
  run_result r;
  scratch_dir io("io");
  std::string in_path = io.file("stdin");
  std::string out_path = io.file("stdout");
  {
    std::ofstream f(in_path, std::ios::binary);
    f << input;
  }
  pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = ::open(in_path.c_str(), O_RDONLY);
    if (in < 0) _exit(127);
    exec_child(argv, cwd, in, out_path);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Exit code 3 gives 3; a child ended by a signal gives -1. A 127 can come from the program or
  // from a failed start.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = read_file(out_path);
  return r;
}

run_result run_shell(const std::string& command, const std::string& cwd) {
  return run_program({"/bin/sh", "-c", command}, cwd);
}

std::string program_path() { return XUR_PROGRAM; }

std::string make_grid(const scratch_dir& dir, const std::string& project) {
  return make_grid(dir, project, {"ni=4", "nj=3", "dx=10", "dy=10", "depth=const:2"});
}

std::string make_grid(const scratch_dir& dir, const std::string& project, const std::vector<std::string>& shape) {
  const std::string grid = project + "_grid.h5";
  const std::string cards = project + "_grid.cards";
  // Output of an earlier call is removed first, so the cards read back below come from this run.
  std::remove(dir.file(grid).c_str());
  std::remove(dir.file(cards).c_str());
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID, "out=" + grid};
  argv.insert(argv.end(), shape.begin(), shape.end());
  argv.push_back("cards=" + cards);
  run_result r = run_program(argv, dir.path());
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  return read_file(dir.file(cards));
}

std::string make_mesh(const scratch_dir& dir, const std::string& name, const std::vector<std::string>& shape) {
  const std::string cards = name + ".cards";
  std::remove(dir.file(name).c_str());
  std::remove(dir.file(cards).c_str());
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID, "mesh=" + name};
  argv.insert(argv.end(), shape.begin(), shape.end());
  argv.push_back("cards=" + cards);
  run_result r = run_program(argv, dir.path());
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  return read_file(dir.file(cards));
}

std::string make_telescoping(const scratch_dir& dir, const std::string& name, const std::vector<std::string>& shape) {
  const std::string cards = name + ".cards";
  std::remove(dir.file(name).c_str());
  std::remove(dir.file(cards).c_str());
  std::vector<std::string> argv = {XUR_MAKE_CARTESIAN_GRID, "tel=" + name};
  argv.insert(argv.end(), shape.begin(), shape.end());
  argv.push_back("cards=" + cards);
  run_result r = run_program(argv, dir.path());
  if (r.status != 0) throw std::runtime_error("make_cartesian_grid failed: " + r.output);
  return read_file(dir.file(cards));
}

// The bed falls from 1.5 m depth at the west side by 0.003 per metre: over 20 cells of 50 m the
// depth reaches 0 at x = 500 and -1.5 at x = 1000, so the shoreline lies inside the mesh. The
// boundary block drives the west node string, the only one made.
std::string make_tidal_beach_mesh(const scratch_dir& dir) {
  return make_mesh(dir, "beach.2dm",
                   {"ni=20", "nj=3", "dx=50", "dy=50", "depth=plane:1.5,-0.003,0", "tri=1:20,1:3", "nodestring=west"}) +
         "HYDRO_TIMESTEP 30 sec\nDURATION_RAMP 0.25 hrs\n"
         "BOUNDARY_BEGIN\nNODESTRING beach.2dm 1\nHARMONIC_BEGIN\nHARMONIC 180.0 0.4 0.0\nHARMONIC_END\nBOUNDARY_END\n";
}

// A file that cannot be opened gives an empty string, the same as an empty file; file_exists tells
// them apart.
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) lines.push_back(l);
  return lines;
}

std::vector<std::string> trimmed_lines(const std::string& text) {
  auto lines = split_lines(text);
  // On a line of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  for (auto& l : lines) l.erase(l.find_last_not_of(' ') + 1);
  return lines;
}

std::vector<std::string> read_lines(const std::string& path) { return split_lines(read_file(path)); }

std::vector<std::string> unknown_keyword_lines(const std::string& begin, const std::string& word, int line,
                                               const std::string& nearest, const std::string& card_file) {
  return {"ERROR: Unknown keyword in a " + begin + " block: " + word,
          "  Line " + std::to_string(line) + " of " + card_file, "  Nearest keyword of the block: " + nearest};
}

bool has_line(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool has_lines(const std::string& text, const std::vector<std::string>& expected) {
  const auto all = split_lines(text);
  // The sum on the left keeps the unsigned arithmetic from wrapping when more lines are expected
  // than the text has; the loop then does not run and the answer is false. An empty `expected`
  // matches at once.
  for (std::size_t i = 0; i + expected.size() <= all.size(); ++i) {
    if (std::equal(expected.begin(), expected.end(), all.begin() + static_cast<long>(i))) return true;
  }
  return false;
}

// Only the text is trimmed: an expected line that ends in a blank cannot match.
bool has_trimmed_lines(const std::string& text, const std::vector<std::string>& expected) {
  std::string joined;
  for (const std::string& l : trimmed_lines(text)) joined += l + "\n";
  return has_lines(joined, expected);
}

bool file_exists(const std::string& path) { return fs::exists(path); }

bool have_python_h5py() {
  // -1 means not yet asked; the import test starts an interpreter, so its answer is kept for the
  // rest of the process.
  static int cached = -1;
  if (cached < 0) {
    if (!fs::exists(python3)) {
      cached = 0;
    } else {
      run_result r = run_program({python3, "-c", "import h5py, numpy"}, ".");
      cached = r.status == 0 ? 1 : 0;
    }
  }
  return cached == 1;
}

bool have_tool(const std::string& name) {
  run_result r = run_shell("command -v " + name + " >/dev/null 2>&1");
  return r.status == 0;
}

// Returns the raw wait status, not an exit code: on Linux a body returning 3 gives 768, to be read
// with WIFEXITED and WEXITSTATUS. Changes the body makes in memory stay in the child.
int in_child(const std::string& stderr_path, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const int fd = ::open(stderr_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::dup2(fd, 2) < 0) std::_Exit(2);
    ::close(fd);
    // std::exit flushes the stdio streams but does not unwind the stack, so scratch_dir objects
    // local to the caller are not destroyed in the child and their folders stay for the parent.
    std::exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

int in_child_with_file_limit(long long bytes, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the child,
    // so the body sees the error.
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
    std::exit(body());
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// Output comes through a pipe, since RLIMIT_FSIZE would also cap a file that captured it. Unlike
// run_program, this fills in the signal that ended the child.
run_result run_with_file_limit(const std::vector<std::string>& argv, const std::string& cwd, long long bytes) {
  run_result r;
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    ::close(out[0]);
    // The disposition a batch job's program starts with, whatever the
    // test's own process was given.
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    const int in = ::open("/dev/null", O_RDONLY);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || in < 0 || ::chdir(cwd.c_str()) != 0) _exit(127);
    ::dup2(in, 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    _exit(127);
  }
  ::close(out[1]);
  // The pipe is drained before waitpid: a child blocked on a full pipe would never exit. The read
  // ends only because the parent has closed its own write end.
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n > 0) {
      // A read interrupted by a signal (EINTR) is tried again; end of input or another error ends
      // the loop.
      r.output.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(out[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return r;
}

}  // namespace xur::test
