#include "wave/driver/input/line_reader.h"

#include "frame/text_input.h"

namespace xur {

bool line_reader::open(const std::string& path) {
  close();
  path_ = path;
  in_.open(path, std::ios::in | std::ios::binary);
  if (!in_.is_open()) return false;
  // The first line begins past a byte-order mark, also after a rewind.
  starts_.assign(1, skip_byte_order_mark(in_));
  pos_ = 0;
  reposition_ = false;
  return true;
}

void line_reader::close() {
  if (in_.is_open()) in_.close();
  in_.clear();
  starts_.clear();
  pos_ = 0;
  reposition_ = false;
}

bool line_reader::next_line(std::string& line) {
  line.clear();
  if (!in_.is_open()) return false;
  const std::streamoff start = starts_[static_cast<std::size_t>(pos_)];
  if (start < 0) return false;  // the end of the file was met before this line
  if (reposition_) {
    // The stream sits at the end (or elsewhere after a step back): place it.
    in_.clear();
    in_.seekg(start);
    reposition_ = false;
  }
  if (!std::getline(in_, line)) {
    line.clear();
    in_.clear();
    reposition_ = true;
    if (static_cast<std::size_t>(pos_) + 1 == starts_.size()) starts_[static_cast<std::size_t>(pos_)] = -1;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++pos_;
  if (static_cast<std::size_t>(pos_) == starts_.size()) {
    if (in_.eof()) {
      // A last line without its line end: nothing follows it.
      starts_.push_back(-1);
      in_.clear();
      reposition_ = true;
    } else {
      starts_.push_back(static_cast<std::streamoff>(in_.tellg()));
    }
  }
  return true;
}

void line_reader::seek(int lines_taken) {
  if (!in_.is_open()) return;
  if (lines_taken < 0) lines_taken = 0;
  if (static_cast<std::size_t>(lines_taken) >= starts_.size()) lines_taken = static_cast<int>(starts_.size()) - 1;
  pos_ = lines_taken;
  // The next line read positions the stream afresh.
  reposition_ = true;
}

void line_reader::step_back(int n) { seek(pos_ - n); }

bool line_reader::begin_read() {
  slash_ = false;
  if (!next_line(line_)) return false;
  items_ = free_input(std::string_view(line_));
  items_.start_read();
  return true;
}

template <class T>
int line_reader::item(T& target) {
  for (;;) {
    if (slash_) return read_ok;
    const int status = items_.item(target);
    if (status == read_end) {
      // This line has no more items: the read goes on with the next one.
      if (!next_line(line_)) return read_end;
      items_ = free_input(std::string_view(line_));
      items_.start_read();
      continue;
    }
    if (items_.slash_ended()) slash_ = true;
    return status;
  }
}

template int line_reader::item<int>(int&);
template int line_reader::item<float>(float&);
template int line_reader::item<double>(double&);
template int line_reader::item<std::string>(std::string&);

int line_reader::read_values(float* values, int n) {
  if (!begin_read()) return n > 0 ? read_end : read_ok;
  for (int k = 0; k < n; ++k) {
    const int status = item(values[k]);
    if (status != read_ok) return status;
  }
  return read_ok;
}

int line_reader::read_values(int* values, int n) {
  if (!begin_read()) return n > 0 ? read_end : read_ok;
  for (int k = 0; k < n; ++k) {
    const int status = item(values[k]);
    if (status != read_ok) return status;
  }
  return read_ok;
}

}  // namespace xur
