#pragma once
// Process state of the model data file library: whether it is initialised,
// the HDF5 types it writes floats and doubles with, the switch that
// suppresses value writes, the block size of sparse reads, and the stack of
// HDF5 failure messages collected since the last file was created or opened.
//
// The state is one process-wide instance. That is deliberate and limited to
// this library: it mirrors HDF5's own process-wide state (its open library,
// its automatic error function), which the library cannot make per-run
// either. Like HDF5 as built by Debian, the library is single-threaded.

#include <hdf5.h>

#include <cstdint>
#include <string>
#include <vector>

namespace xur {

struct library_state {
  bool initialised = false;
  hid_t file_float_type = 0;   // meaningful once initialised
  hid_t file_double_type = 0;  // meaningful once initialised
  bool no_data_write_set = false;
  int no_data_write_value = 0;
  std::int64_t read_block_size = 2000000;
  bool file_close_failed = false;  // a file could not be made or closed: HDF5 is not shut down at exit
  int system_error = 0;  // the last errno HDF5 reported since the stack was emptied, 0 for none
};

struct error_stack {
  static constexpr int max_messages = 256;
  static constexpr std::size_t max_length = 255;  // characters, NUL not counted
  bool exists = false;  // between the first push after a clear and the next clear
  std::vector<std::string> messages;
};

// One open HDF5 object of a file: its id, its type (the values of HDF5's
// identifier types: 1 file, 2 group, 3 datatype, 4 dataspace, 5 dataset,
// 6 attribute) and its name.
struct open_object {
  hid_t id = -1;
  int type = 0;
  std::string name;
};

// --- library state ---------------------------------------------------------

// Opens HDF5 and selects little-endian IEEE types for files; returns the
// status of H5open.
herr_t nlpInitializeLibrary();
bool nlpIsInitialized();
// Opens HDF5 and selects big-endian (nonzero flag) or little-endian IEEE
// types for files.
void nlpSetFileByteOrder(int big_endian);
hid_t nlpGetFileFloatType();
hid_t nlpGetFileDoubleType();

// While set with a nonzero value, the whole-dataset writers and the rank-1
// float and double appenders create and extend datasets but write no values.
void nlpSetNoDataWrite(int value);
bool nlpIsNoDataWriteSet();
int nlpGetNoDataWriteValue();
// True when value writes are to be skipped.
bool nlp_no_data_write();

std::int64_t nlpGetReadBlockSize();
void nlpSetReadBlockSize(std::int64_t size);

// Closes a file and returns H5Fclose's status. HDF5 releases a file whose
// close failed (its last writes could not be made: a full disk) but keeps
// its id, and closing that id again in HDF5's shutdown at the end of the
// process crashes or loops. The library therefore runs HDF5's shutdown at
// exit itself and skips it once a file close has failed; the operating
// system then closes what is left. Every close of a file goes through here.
herr_t nlp_close_file(hid_t file);
// Whether a file close has failed in this process.
bool nlp_file_close_failed();
// H5Fcreate that fails after the operating system made the file (its
// superblock could not be written: a full disk) leaves HDF5 holding a file
// it can never release, and its shutdown then loops. Every failed create
// tells it here, and the shutdown at exit is skipped as after a failed
// close.
void nlp_note_file_create_failed();

// The system's error number (errno) of the last HDF5 failure that carried
// one (a write, an open or a close the operating system refused: ENOSPC,
// EDQUOT, EFBIG, EMFILE ...), since the error stack was last emptied; 0
// when none did. Read by the writers to tell the user the system's reason.
int nlp_system_error();

// --- error stack -----------------------------------------------------------

// 0 when the stack already exists, 1 when it was made here.
int nlpInitErrorStack();
// Appends one message, cut to 255 characters; dropped once 256 are stored.
// Emptying the stack also forgets the system error number.
void nlpPushError(const std::string& message);
void nlpClearErrors();
// The number of stored messages, also handed out in `count`.
int nlpGetErrorCount(int& count);
// Copies the stored messages into `messages` and returns 1; -1 (nothing
// copied) when `count` differs from the stored count or there is no stack.
int nlpGetErrorMessages(int count, std::vector<std::string>& messages);

// HDF5's automatic error function for the library: walks the failing call's
// error stack from the innermost entry outward and pushes three lines per
// entry. Install with H5Eset_auto2(H5E_DEFAULT, nlpHdf5ErrorHandler, nullptr).
herr_t nlpHdf5ErrorHandler(hid_t estack, void* client_data);
herr_t nlpHdf5ErrorWalker(unsigned n, const H5E_error2_t* entry, void* client_data);

// Switches HDF5's automatic error reporting off for its lifetime, so that a
// probe for something that may be missing adds nothing to the stack.
class hdf5_reporting_off {
 public:
  hdf5_reporting_off();
  ~hdf5_reporting_off();
  hdf5_reporting_off(const hdf5_reporting_off&) = delete;
  hdf5_reporting_off& operator=(const hdf5_reporting_off&) = delete;

 private:
  H5E_auto2_t func_ = nullptr;
  void* data_ = nullptr;
  bool saved_ = false;
};

// --- open objects ----------------------------------------------------------

// Closes every open object of the file (the file's own ids included; files
// last), then clears the error stack. 1; -2 when the number of open objects
// cannot be read; HDF5's failure when they cannot be listed.
int nlpCloseAllIds(hid_t file);

}  // namespace xur
