/*
 * Keeps the process-wide settings of the data file library and turns HDF5's failure reports into a
 * bounded list of text lines. Opening the library first arranges who shuts HDF5 down at exit, then
 * selects the file types; a failed file close or create sets a flag that cancels this shutdown.
 * When HDF5 calls the error handler, it walks the failing stack twice, once for a system error
 * number and once to push messages. These accumulate until they are cleared, which closing all
 * objects of a file also does.
 */
#include "datafile/nolu_state.h"

#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace xur {

namespace {

// The library's process-wide state (see the header for why there is one).
library_state g_state;
error_stack g_errors;

std::string format_text(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

std::string format_text(const char* fmt, ...) {
  std::va_list args;
  va_start(args, fmt);
  std::va_list copy;
  va_copy(copy, args);
  // The first pass only measures the text. It works on a copy because a va_list that vsnprintf has
  // consumed cannot be used again for the second pass.
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    // The extra character gives vsnprintf room for its terminating NUL and is cut off afterwards.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), fmt, args);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(args);
  return out;
}

// A message line must fit 255 characters; an over-long line keeps its
// beginning and still ends in its newline.
std::string fit_line(std::string line) {
  if (line.size() > error_stack::max_length) {
    // A line of 300 characters becomes 254 plus the newline, exactly 255. Without this,
    // nlpPushError would cut the end and lose the newline.
    line.resize(error_stack::max_length - 1);
    line += '\n';
  }
  return line;
}

std::string error_message_text(hid_t msg_id) {
  H5E_type_t type;
  // A null buffer makes H5Eget_msg return just the length, so the second call can be given a
  // buffer that fits. Failure or an empty message gives an empty string.
  ssize_t n = H5Eget_msg(msg_id, &type, nullptr, 0);
  if (n <= 0) return std::string();
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  n = H5Eget_msg(msg_id, &type, text.data(), text.size());
  if (n <= 0) return std::string();
  text.resize(static_cast<std::size_t>(n));
  return text;
}

const char* or_empty(const char* s) { return s ? s : ""; }

// HDF5's file drivers name the system's error number in their text ("...,
// errno = 28, error message = ..."); the first one on the stack is kept.
herr_t find_system_error(unsigned /*n*/, const H5E_error2_t* entry, void* found) {
  int& number = *static_cast<int*>(found);
  // Once a number is found, later entries are ignored. The offset 8 is the length of "errno = ",
  // and atoi stops at the comma, so "errno = 28, error message" gives 28.
  if (number == 0 && entry && entry->desc) {
    if (const char* at = std::strstr(entry->desc, "errno = ")) number = std::atoi(at + 8);
  }
  return 0;
}

void shut_down_hdf5_at_exit() {
  if (!g_state.file_close_failed) H5close();
}

// Takes HDF5's shutdown at exit over (see nlp_close_file). This works only
// before HDF5 is first used; when HDF5 was opened earlier, its own shutdown
// stays in place.
void take_over_hdf5_shutdown() {
  // The static initialiser runs once per process, so the exit function is not registered twice. If
  // H5dont_atexit fails, nothing is registered.
  static const bool taken = [] {
    if (H5dont_atexit() < 0) return false;
    std::atexit(shut_down_hdf5_at_exit);
    return true;
  }();
  (void)taken;
}

}  // namespace

// --- library state ---------------------------------------------------------

herr_t nlpInitializeLibrary() {
  // Must precede H5open and also the H5T_IEEE names below, which are macros that open HDF5
  // themselves.
  take_over_hdf5_shutdown();
  herr_t status = H5open();
  // Calling this again returns to little-endian, undoing an earlier nlpSetFileByteOrder.
  g_state.file_float_type = H5T_IEEE_F32LE;
  g_state.file_double_type = H5T_IEEE_F64LE;
  g_state.initialised = true;
  return status;
}

bool nlpIsInitialized() { return g_state.initialised; }

// Works without nlpInitializeLibrary, as it opens HDF5 and marks the library initialised itself.
void nlpSetFileByteOrder(int big_endian) {
  take_over_hdf5_shutdown();
  H5open();
  if (big_endian != 0) {
    g_state.file_float_type = H5T_IEEE_F32BE;
    g_state.file_double_type = H5T_IEEE_F64BE;
  } else {
    g_state.file_float_type = H5T_IEEE_F32LE;
    g_state.file_double_type = H5T_IEEE_F64LE;
  }
  g_state.initialised = true;
}

hid_t nlpGetFileFloatType() { return g_state.file_float_type; }
hid_t nlpGetFileDoubleType() { return g_state.file_double_type; }

void nlpSetNoDataWrite(int value) {
  g_state.no_data_write_set = true;
  g_state.no_data_write_value = value;
}
bool nlpIsNoDataWriteSet() { return g_state.no_data_write_set; }
int nlpGetNoDataWriteValue() { return g_state.no_data_write_value; }
// Setting the switch to 0 makes nlpIsNoDataWriteSet true but still lets values be written; both
// parts are needed here.
bool nlp_no_data_write() { return g_state.no_data_write_set && g_state.no_data_write_value != 0; }

std::int64_t nlpGetReadBlockSize() { return g_state.read_block_size; }
void nlpSetReadBlockSize(std::int64_t size) { g_state.read_block_size = size; }

herr_t nlp_close_file(hid_t file) {
  const herr_t status = H5Fclose(file);
  if (status < 0) g_state.file_close_failed = true;
  return status;
}

bool nlp_file_close_failed() { return g_state.file_close_failed; }

// Shares the flag of a failed close, so nlp_file_close_failed is also true after a failed create.
void nlp_note_file_create_failed() { g_state.file_close_failed = true; }

int nlp_system_error() { return g_state.system_error; }

// --- error stack -----------------------------------------------------------

int nlpInitErrorStack() {
  if (g_errors.exists) return 0;
  g_errors.messages.clear();
  g_errors.messages.reserve(error_stack::max_messages);
  g_errors.exists = true;
  return 1;
}

void nlpPushError(const std::string& message) {
  if (!g_errors.exists) nlpInitErrorStack();
  // Dropping the newest messages keeps the earliest failure. At three lines an entry, 85 entries
  // fill 255 places and the 86th keeps only its first line.
  if (static_cast<int>(g_errors.messages.size()) >= error_stack::max_messages) return;
  g_errors.messages.push_back(message.substr(0, error_stack::max_length));
}

void nlpClearErrors() {
  // Reset before the early return, so the number is forgotten even when no stack exists.
  g_state.system_error = 0;
  if (!g_errors.exists) return;
  g_errors.messages.clear();
  g_errors.messages.shrink_to_fit();
  g_errors.exists = false;
}

int nlpGetErrorCount(int& count) {
  count = static_cast<int>(g_errors.messages.size());
  return count;
}

int nlpGetErrorMessages(int count, std::vector<std::string>& messages) {
  // The count must be current: a push after nlpGetErrorCount makes this fail. Without a stack even
  // a count of 0 gives -1.
  if (!g_errors.exists || count != static_cast<int>(g_errors.messages.size())) return -1;
  messages = g_errors.messages;
  return 1;
}

herr_t nlpHdf5ErrorHandler(hid_t estack, void* /*client_data*/) {
  int system_error = 0;
  H5Ewalk2(estack, H5E_WALK_UPWARD, find_system_error, &system_error);
  // A failure that carries no number leaves the previous one in place.
  if (system_error != 0) g_state.system_error = system_error;
  H5Ewalk2(estack, H5E_WALK_UPWARD, nlpHdf5ErrorWalker, nullptr);
  return 0;
}

herr_t nlpHdf5ErrorWalker(unsigned n, const H5E_error2_t* entry, void* /*client_data*/) {
  if (!entry) return 0;
  // The entry holds only ids for its major and minor codes, so their texts are looked up. For
  // entry 3 the first line then starts with two spaces and "#003: ", and the other two are
  // indented by four.
  std::string major = error_message_text(entry->maj_num);
  std::string minor = error_message_text(entry->min_num);
  // The error numbers are HDF5 identifiers (64 bits); they are printed whole.
  nlpPushError(fit_line(format_text("%*s#%03u: %s line %u in %s(): %s\n", 2, "", n,
                                    or_empty(entry->file_name), entry->line,
                                    or_empty(entry->func_name), or_empty(entry->desc))));
  nlpPushError(fit_line(format_text("%*smajor(%02lld): %s\n", 4, "",
                                    static_cast<long long>(entry->maj_num), major.c_str())));
  nlpPushError(fit_line(format_text("%*sminor(%02lld): %s\n", 4, "",
                                    static_cast<long long>(entry->min_num), minor.c_str())));
  return 0;
}

hdf5_reporting_off::hdf5_reporting_off() {
  // The destructor restores only what was really read. Nested objects work if destroyed in reverse
  // order: the inner one restores "off", the outer one the original handler.
  saved_ = H5Eget_auto2(H5E_DEFAULT, &func_, &data_) >= 0;
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

hdf5_reporting_off::~hdf5_reporting_off() {
  if (saved_) H5Eset_auto2(H5E_DEFAULT, func_, data_);
}

// --- open objects ----------------------------------------------------------

int nlpCloseAllIds(hid_t file) {
  ssize_t count = H5Fget_obj_count(file, H5F_OBJ_ALL);
  if (count < 0) return -2;
  if (count > 0) {
    std::vector<hid_t> ids(static_cast<std::size_t>(count));
    ssize_t listed = H5Fget_obj_ids(file, H5F_OBJ_ALL, ids.size(), ids.data());
    if (listed < 0) return static_cast<int>(listed);
    // Fewer ids may be listed than were counted, and the unused slots must not be closed.
    ids.resize(static_cast<std::size_t>(listed));
    std::vector<hid_t> files;
    for (hid_t id : ids) {
      switch (H5Iget_type(id)) {
        case H5I_FILE: files.push_back(id); break;
        case H5I_GROUP: H5Gclose(id); break;
        case H5I_DATATYPE: H5Tclose(id); break;
        case H5I_DATASPACE: H5Sclose(id); break;
        case H5I_DATASET: H5Dclose(id); break;
        case H5I_ATTR: H5Aclose(id); break;
        default: break;
      }
    }
    // Files last: closing a file first could take its objects with it and
    // leave the ids above dangling.
    for (hid_t id : files) nlp_close_file(id);
  }
  // Also discards messages from closes that failed above. Their statuses are not returned, but a
  // failed file close stays recorded in the shutdown flag.
  nlpClearErrors();
  return 1;
}

}  // namespace xur
