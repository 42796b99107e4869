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

// The same for the existing file `name` to reach `end` bytes in all: for a
// library that has claimed space past the file's end that it writes only
// later (HDF5 keeps the records of an open file and writes them at its
// close), room counted from what it has claimed.
std::string take_file_room_to(const std::string& name, long long end);

// Gives back what the room set aside past the end of the file `name` was
// not taken for: such room stays the file's on the disk, counted as used,
// until the file is cut to its own size. Done once the library has closed
// the file; a file that cannot be opened is left as it is.
void release_file_room(const std::string& name);

// Whether a file `name`, where nothing stands yet, can be made and hold
// `bytes`: tried on the name itself (made exclusively, the room set aside,
// removed again), so that a full disk, a file size limit or a lack of
// inodes or descriptors is met before the library creates the file and
// half-writes it. Empty when it can, else the reason; nothing is left
// behind either way.
std::string room_for_new_file(const std::string& name, long long bytes);

// What tells one file from another on the machine: its device and inode.
// A file moved or copied over a name changes the identity the name leads
// to; writes through the name do not.
struct file_identity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool known = false;  // false: nothing stood there, or it could not be seen
};

// The identity of what `name` leads to now.
file_identity identity_of(const std::string& name);

inline bool same_file(const file_identity& a, const file_identity& b) {
  return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

}  // namespace xur
