#pragma once
// Helpers shared by the tests: scratch folders, running the program or a
// tool as a child process, and the independent checkers (Debian's python3
// with h5py and numpy, h5dump, cs2cs).

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace xur::test {

// A fresh folder under the build tree, removed with its content at the end.
class scratch_dir {
 public:
  explicit scratch_dir(const std::string& tag = "t");
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;

 private:
  std::string path_;
};

// A small file system of its own (a tmpfs of `kbytes` KiB) mounted on a
// fresh folder under the build tree, for runs that must meet a really full
// disk; unmounted and removed at the end. Mounting needs root (CI runs as
// root): where it fails, `mounted()` is false and `reason()` says why, and
// the test skips with that reason.
class small_disk {
 public:
  explicit small_disk(long kbytes, const std::string& tag = "disk");
  ~small_disk();
  small_disk(const small_disk&) = delete;
  small_disk& operator=(const small_disk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& content) const;
  long free_bytes() const;  // what statvfs says is left
  // Fills the disk with the file "fill" until at most `keep` bytes are left
  // (rounded to the file system's blocks); removing the file frees them.
  void fill(long keep = 0) const;

 private:
  std::string path_;
  bool mounted_ = false;
  std::string reason_;
};

struct run_result {
  int status = -1;          // exit status, or -1 when killed by a signal
  std::string output;       // standard output and standard error together
  int signal = 0;           // the signal that killed the process (run_with_file_limit only), else 0
};

// Runs `argv` in folder `cwd` with `input` as its standard input.
// In a forked child: standard input from `in_fd`, standard output and
// error into the file `out_path` (an absolute path), the working folder
// `cwd`, then the program argv[0] with its arguments. Exits with status 127
// when any of that fails; never returns.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const std::string& cwd, int in_fd,
                             const std::string& out_path);

run_result run_program(const std::vector<std::string>& argv, const std::string& cwd,
                       const std::string& input = "");
// Runs a shell command line of our own (fixed strings in tests only).
run_result run_shell(const std::string& command, const std::string& cwd = ".");

std::string program_path();  // the built xur
// Writes a small all-active Cartesian grid `<project>_grid.h5` (4 x 3 cells
// of 10 m, depth 2 m) into `dir` with the fixture tool and returns the card
// lines that name it.
std::string make_grid(const scratch_dir& dir, const std::string& project = "case");
// The same with the fixture tool's shape words (ni=, nj=, dx=, dy=, depth=,
// land=, lat=, ...).
std::string make_grid(const scratch_dir& dir, const std::string& project, const std::vector<std::string>& shape);
// Writes the mesh `name` (a .2dm file) into `dir` with the mesh form of the
// fixture tool and its shape words (ni=, nj=, dx=, dy=, depth=, tri=, land=,
// nodestring=, ...) and returns the card line that names it.
std::string make_mesh(const scratch_dir& dir, const std::string& name, const std::vector<std::string>& shape);
// Writes the telescoping grid `name` (a .tel file) into `dir` with the
// telescoping form of the fixture tool and its shape words (ni=, nj=, dx=,
// dy=, depth=, refine=, land=, cellstring=, bid=, ...) and returns the
// card line that names it.
std::string make_telescoping(const scratch_dir& dir, const std::string& name, const std::vector<std::string>& shape);
// A beach of triangles, beach.2dm: 20 x 3 squares of 50 m split in two,
// the bed sloping from 1.5 m deep at the west to 1.5 m above the datum at
// the east, and a tide of 0.4 m every 2 h on the western node string, so
// that the shoreline moves up and down the middle third. Returns its cards
// (the mesh, a 30 s step, a ramp of 0.25 h and the boundary).
std::string make_tidal_beach_mesh(const scratch_dir& dir);
std::string read_file(const std::string& path);
std::vector<std::string> read_lines(const std::string& path);
std::vector<std::string> split_lines(const std::string& text);
// The lines of `text` without their trailing blanks.
std::vector<std::string> trimmed_lines(const std::string& text);
// True when `expected` stands in `text` as consecutive lines.
bool has_lines(const std::string& text, const std::vector<std::string>& expected);
// The same, trailing blanks of the lines aside.
bool has_trimmed_lines(const std::string& text, const std::vector<std::string>& expected);
// True when `line` is one of `lines`.
bool has_line(const std::vector<std::string>& lines, const std::string& line);
bool file_exists(const std::string& path);
// The stop of a card block on a line that is none of its keywords, as the
// run prints it: the block's begin card as written, the word, its line of
// `card_file` and the block's nearest keywords.
std::vector<std::string> unknown_keyword_lines(const std::string& begin, const std::string& word, int line,
                                               const std::string& nearest,
                                               const std::string& card_file = "case.xrcards");

// |got - want| / |want|.
inline double rel_error(double got, double want) { return std::fabs(got - want) / std::fabs(want); }

// Runs `body` in a forked child whose files may grow to `bytes` at most
// (SIGXFSZ ignored, so a write past the limit fails with EFBIG as on a full
// disk) and exits with what it returns; 2 when the limit cannot be set.
// Returns the child's wait status.
int in_child_with_file_limit(long long bytes, const std::function<int()>& body);
// Runs `body` in a forked child whose standard error goes to the file
// `stderr_path` (what a library prints on its way out lands there) and
// exits with what it returns. Returns the child's wait status.
int in_child(const std::string& stderr_path, const std::function<int()>& body);

// Runs `argv` in folder `cwd` as a batch system runs it under a file size
// limit (`ulimit -f`): every file it writes may grow to `bytes` at most and
// SIGXFSZ has its default disposition, which kills the process at a write
// past the limit unless the program ignores the signal itself. Standard
// output and error come back through a pipe, which the limit does not cut.
run_result run_with_file_limit(const std::vector<std::string>& argv, const std::string& cwd, long long bytes);

// Independent tools; tests that need one skip when it is missing.
bool have_python_h5py();  // /usr/bin/python3 with h5py and numpy
bool have_tool(const std::string& name);
constexpr const char* python3 = "/usr/bin/python3";

}  // namespace xur::test
