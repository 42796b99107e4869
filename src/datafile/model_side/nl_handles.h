#pragma once
// The owning handles through which the models hold an open model data file
// or group: closed on every path out of the code that opened them.

#include <hdf5.h>

#include <string>

namespace xur {

// An open model data file or group, closed when the handle goes out of
// scope. A writer closes it itself with close() and checks the status:
// closing writes out what HDF5 still holds.
class nl_handle {
 public:
  enum class kind { file, group };
  explicit nl_handle(kind k) : kind_(k) {}
  ~nl_handle() { close(); }
  nl_handle(nl_handle&& o) noexcept : kind_(o.kind_), id_(o.id_) { o.id_ = -1; }
  nl_handle& operator=(nl_handle&&) = delete;
  nl_handle(const nl_handle&) = delete;
  nl_handle& operator=(const nl_handle&) = delete;

  hid_t id() const { return id_; }
  bool is_open() const { return id_ >= 0; }
  // Takes over an id that a library call handed out (-1: nothing).
  void adopt(hid_t id) {
    close();
    id_ = id < 0 ? -1 : id;
  }
  // The close's status; 0 when nothing was open.
  int close();

 private:
  kind kind_;
  hid_t id_ = -1;
};

class nl_file_handle : public nl_handle {
 public:
  nl_file_handle() : nl_handle(kind::file) {}
  // nl_open_file's status: the file id, nl_err_not_hdf5 or nl_err_not_nolu.
  hid_t open(const std::string& name, bool read_only);
  // nl_create_file's status (written_whole: see nlCreateFile).
  hid_t create(const std::string& name, bool overwrite, bool written_whole = false);
};

class nl_group_handle : public nl_handle {
 public:
  nl_group_handle() : nl_handle(kind::group) {}
  // nl_open_group's status.
  hid_t open(hid_t parent, const std::string& path);
};

}  // namespace xur
