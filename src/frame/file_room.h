#pragma once
// Room set aside in a file before a library that updates it in place (the
// model data files' HDF5) writes to it. HDF5 keeps its records in the file
// and adds new ones at its end; a write that fails half-way (a full disk, a
// file size limit) leaves records that point past the end, and the whole
// file, with every step stored before, no longer opens. Setting the room
// aside first, past the end without changing the file's size, lets a file
// without room be refused before it is touched.

#include <string>

namespace xur {

// Room that one step may take in its file beyond its values: the groups,
// attributes and series of a new dataset, a grown chunk index, the file's
// own records.
constexpr long long file_room_for_records = 64 * 1024;

// Makes sure the existing file `name` can grow by `bytes`. Empty when the
// room is there (or the file system cannot set room aside), else the
// reason. The process's file size limit is checked by hand, since room
// past the end does not count against it.
std::string take_file_room(const std::string& name, long long bytes);

}  // namespace xur
