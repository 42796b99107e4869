#pragma once
// A file that the run writes under a temporary name and renames over its
// own name once it is complete (the hot start): a write that cannot finish
// must not leave the temporary behind. While an `unfinished_file` guard
// stands, the file is removed when the guard goes before `completed()` (a
// failed write stopping the run unwinds through it), and when the process
// is ended by SIGTERM, SIGINT, SIGHUP or SIGQUIT (a batch system's stop,
// Ctrl-C, a closed terminal, Ctrl-\) once the
// program's entry has installed the handler below. The file the temporary
// would replace is never touched.
//
// Use:
//   unfinished_file guard(temporary);   // before the first byte is written
//   write_everything(temporary);         // a failure throws: the guard removes it
//   guard.completed();                   // whole: kept from here on
//   rename(temporary, file);

#include <string>

namespace xur {

class unfinished_file {
 public:
  explicit unfinished_file(std::string path);
  ~unfinished_file();
  unfinished_file(const unfinished_file&) = delete;
  unfinished_file& operator=(const unfinished_file&) = delete;

  // The file is complete: neither the guard nor a signal removes it.
  void completed();

 private:
  std::string path_;
  int slot_ = -1;  // its place in the signal handler's list; -1 when it has none
  bool completed_ = false;
};

// Installs the handler of SIGTERM, SIGINT, SIGHUP and SIGQUIT: it removes every file whose
// guard stands and ends the process by the same signal, as the signal
// alone would have ended it. Called once by the program's entry.
void remove_unfinished_files_on_stop_signals();

}  // namespace xur
