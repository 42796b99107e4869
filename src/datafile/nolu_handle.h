#pragma once
// An owned HDF5 identifier that is closed when it goes out of scope, so that
// every primitive closes what it opened on every path out.

#include <hdf5.h>

#include <utility>

namespace xur {

class h5_handle {
 public:
  using closer = herr_t (*)(hid_t);
  h5_handle() = default;
  h5_handle(hid_t id, closer close) : id_(id), close_(close) {}
  ~h5_handle() { reset(); }
  h5_handle(h5_handle&& o) noexcept : id_(std::exchange(o.id_, -1)), close_(o.close_) {}
  h5_handle& operator=(h5_handle&& o) noexcept {
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, -1);
      close_ = o.close_;
    }
    return *this;
  }
  h5_handle(const h5_handle&) = delete;
  h5_handle& operator=(const h5_handle&) = delete;

  hid_t get() const { return id_; }
  bool valid() const { return id_ >= 0; }
  // Hands the id out; the handle no longer closes it.
  hid_t release() { return std::exchange(id_, -1); }
  void reset() { close(); }
  // Closes the id now and tells the close's status (0 when nothing was
  // open). Closing a dataset writes out what HDF5 still holds of it, so a
  // writer asks for this status instead of letting the destructor drop it.
  herr_t close() {
    herr_t status = 0;
    if (id_ >= 0 && close_) status = close_(id_);
    id_ = -1;
    return status;
  }

 private:
  hid_t id_ = -1;
  closer close_ = nullptr;
};

// The status of a write followed by the close of what it wrote through:
// the write's own failure first, else the close's.
inline int with_close(int status, herr_t closed) { return status < 0 ? status : (closed < 0 ? closed : status); }

inline h5_handle dataset_handle(hid_t id) { return h5_handle(id, H5Dclose); }
inline h5_handle space_handle(hid_t id) { return h5_handle(id, H5Sclose); }
inline h5_handle type_handle(hid_t id) { return h5_handle(id, H5Tclose); }
inline h5_handle plist_handle(hid_t id) { return h5_handle(id, H5Pclose); }
inline h5_handle attr_handle(hid_t id) { return h5_handle(id, H5Aclose); }
inline h5_handle group_handle(hid_t id) { return h5_handle(id, H5Gclose); }

}  // namespace xur
