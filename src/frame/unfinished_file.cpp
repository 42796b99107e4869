#include "frame/unfinished_file.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace xur {

namespace {

// What the signal handler may read: a handler can reach no run object, and
// may call only async-signal-safe functions (unlink, signal, raise), so the
// paths stand ready in fixed storage of the process. A path that does not
// fit, or a guard beyond the slots, is still removed by its guard; only a
// signal passes it over.
constexpr int slot_count = 4;
constexpr std::size_t path_capacity = 4096;

struct signal_slot {
  char path[path_capacity];
  volatile std::sig_atomic_t used;
};

signal_slot slots[slot_count];

extern "C" void remove_and_end(int signal_number) {
  for (signal_slot& s : slots) {
    if (s.used) ::unlink(s.path);
  }
  // The signal is blocked while its handler runs: raised again with its
  // default action, it ends the process as soon as the handler returns.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

}  // namespace

unfinished_file::unfinished_file(std::string path) : path_(std::move(path)) {
  if (path_.size() >= path_capacity) return;
  for (int k = 0; k < slot_count; ++k) {
    if (slots[k].used) continue;
    std::memcpy(slots[k].path, path_.c_str(), path_.size() + 1);
    slots[k].used = 1;  // set once the path stands complete
    slot_ = k;
    return;
  }
}

void unfinished_file::completed() {
  if (slot_ >= 0) slots[slot_].used = 0;
  slot_ = -1;
  completed_ = true;
}

unfinished_file::~unfinished_file() {
  if (slot_ >= 0) slots[slot_].used = 0;
  if (completed_) return;
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

void remove_unfinished_files_on_stop_signals() {
  struct sigaction action {};
  action.sa_handler = remove_and_end;
  sigemptyset(&action.sa_mask);
  // Every signal whose default action ends the run from outside: a batch
  // system's stop, Ctrl-C, a closed terminal or session, Ctrl-\.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    // A signal the run was started to ignore (a job started with nohup or
    // in the background of a shell) stays ignored.
    struct sigaction before {};
    if (::sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
      ::sigaction(signal_number, &before, nullptr);
    }
  }
}

}  // namespace xur
