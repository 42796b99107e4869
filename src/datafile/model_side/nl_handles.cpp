/*
 * Opens, creates and closes model data files and groups for the owning handles. Each open or
 * create calls the library first, then gives the id to adopt(), which closes what the handle held
 * before.
 */
#include "datafile/model_side/nl_handles.h"

#include "datafile/model_side/nl_model_side.h"

namespace xur {

int nl_handle::close() {
  if (id_ < 0) return 0;
  int status = 0;
  if (kind_ == kind::file) {
    nl_close_file(id_, status);
  } else {
    nl_close_group(id_, status);
  }
  // Cleared even after a failed close, so that the destructor does not close the same id twice.
  id_ = -1;
  return status;
}

hid_t nl_file_handle::open(const std::string& name, bool read_only) {
  hid_t id = -1, status = -1;
  nl_open_file(name, read_only ? 1 : 0, id, status);
  adopt(status < 0 ? -1 : id);
  return status;
}

hid_t nl_file_handle::create(const std::string& name, bool overwrite, bool written_whole) {
  hid_t id = -1, status = -1;
  nl_create_file(name, overwrite ? 1 : 0, id, status, written_whole);
  adopt(status < 0 ? -1 : id);
  return status;
}

hid_t nl_group_handle::open(hid_t parent, const std::string& path) {
  hid_t id = -1, status = -1;
  nl_open_group(parent, path, id, status);
  adopt(status < 0 ? -1 : id);
  return status;
}

}  // namespace xur
