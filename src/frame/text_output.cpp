#include "frame/text_output.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "frame/diag.h"
#include "frame/text.h"

namespace xur {

std::string write_failure_reason() {
  const int e = errno;
  // A stream can fail without a call of the system (a write to a stream
  // that was never opened): there is no reason to give then.
  if (e == 0) return "The system gave no reason";
  return std::strerror(e);
}

text_file::text_file(diag_state& d, std::string name, text_mode mode) { open(d, std::move(name), mode); }

text_file::text_file(text_stop stop, std::string name, text_mode mode) { open(std::move(stop), std::move(name), mode); }

text_file::text_file(text_file&& other) noexcept
    : out_(std::move(other.out_)),
      name_(std::move(other.name_)),
      diag_(other.diag_),
      stop_(std::move(other.stop_)),
      created_(other.created_),
      stored_(other.stored_) {}

text_file& text_file::operator=(text_file&& other) noexcept {
  if (this != &other) {
    if (out_.is_open()) out_.close();
    out_ = std::move(other.out_);
    name_ = std::move(other.name_);
    diag_ = other.diag_;
    stop_ = std::move(other.stop_);
    created_ = other.created_;
    stored_ = other.stored_;
  }
  return *this;
}

text_file::~text_file() {
  if (!out_.is_open()) return;
  // Still open: its writer never finished, the run is stopping. A file
  // that this open created and that holds nothing (opened at start-up for
  // records that never came) is removed, so that a stopped run leaves no
  // empty output behind; one that holds records keeps them.
  out_.close();
  if (created_) {
    std::error_code ec;
    if (std::filesystem::file_size(name_, ec) == 0 && !ec) std::filesystem::remove(name_, ec);
  }
}

void text_file::open(diag_state& d, std::string name, text_mode mode) {
  close();
  diag_ = &d;
  stop_ = nullptr;
  open_with(std::move(name), mode);
}

void text_file::open(text_stop stop, std::string name, text_mode mode) {
  close();
  diag_ = nullptr;
  stop_ = std::move(stop);
  open_with(std::move(name), mode);
}

void text_file::open_with(std::string name, text_mode mode) {
  name_ = std::move(name);
  created_ = !path_exists(name_);
  stored_ = false;
  out_.clear();
  errno = 0;
  out_.open(name_, std::ios::out | (mode == text_mode::append ? std::ios::app : std::ios::trunc));
  if (!out_) fail(text_failure::open);
}

void text_file::check() {
  if (!out_) fail(text_failure::write);
}

void text_file::note_stored() {
  // Just flushed: the position is what the file holds.
  if (created_ && !stored_) stored_ = out_.tellp() > 0;
}

void text_file::end_record() {
  if (!out_.is_open()) return;
  // Until a record of a new file is in it, the file would be left empty by
  // a failure: records go through at once until one has.
  if (created_ && !stored_) {
    out_.flush();
    check();
    note_stored();
    return;
  }
  check();
}

void text_file::flush() {
  if (!out_.is_open()) return;
  out_.flush();
  check();
  note_stored();
}

void text_file::close() {
  if (!out_.is_open()) return;
  // A stream that failed earlier has its reason from then; the close must
  // not stand in for it.
  if (out_) out_.close();
  check();
}

void text_file::fail(text_failure what) {
  // The reason first: closing and removing are calls of the system too.
  const std::string reason = write_failure_reason();
  if (out_.is_open()) out_.close();
  if (what == text_failure::write && created_ && !stored_) {
    std::error_code ec;
    std::filesystem::remove(name_, ec);
  }
  if (stop_) stop_(what, name_, reason);
  if (diag_ != nullptr) {
    diag_error(*diag_, (what == text_failure::open ? "Could not open file: " : "Could not write file: ") + name_,
               "  " + reason);
  }
  // A stop that returned: the run cannot go on with this file.
  throw fatal_stop();
}

}  // namespace xur
