#pragma once
// Text files that a run writes: the flow's dataset files, series and
// listings, the structure reports, the wave model's field and spectrum
// files. A stream fails quietly: a full disk or a file size limit sets its
// state, every later write is dropped, and the program would go on as if
// all was well. So every text output goes through `text_file`, which looks
// at its stream after each record (a record, a row of a field, a header:
// never per value), at each flush and at its close. A failure stops the
// run naming the file and the system's reason; what was stored before
// stays in the file, and a file that this open created and that could not
// take even its first record is removed, so no empty file is left behind.
//
// Use:
//   text_file out(run.diag, name, text_mode::replace);   // stops if it cannot be opened
//   out << header_line << "\n";
//   out.end_record();                                    // checks the record
//   for (...) { out << ...; out.end_record(); }          // one check per record
//   out.close();                                         // writes what it holds, checks
//
// A caller with its own voice (the wave model's "!ERROR - ..." lines) gives
// a stop callback instead of the diagnostic state:
//   text_file out([&](text_failure what, const std::string& name, const std::string& reason) {
//                   my_stop(run, {..., "  " + reason});         // must not return
//                 }, name, text_mode::append);
// The callback is told what failed (the open, or a write, flush or close),
// the file's name and the system's reason; it must stop the run (throw).
// Should it return, the run stops all the same (fatal_stop).
//
// Whether an earlier file of the name may be replaced (only when it is the
// run's own) is the writer's question, asked before it opens: see
// refuse_output_over_input (frame/input_files.h), refuse_foreign_listing
// (frame/listing_files.h) and existing_output_file (frame/diag.h).
//
// A file still open when its text_file goes (a stop elsewhere unwinding
// the stack, or the run object released after a stop) is closed without a
// check, and removed when this open created it and it holds nothing (a
// file opened at start-up whose records never came): a writer that
// finishes calls close(), which keeps the file as it is.

#include <fstream>
#include <functional>
#include <string>

namespace xur {

struct diag_state;

// The system's reason for the write, flush or close that has just failed
// ("No space left on device", "File too large"): errno as the failing call
// left it. Take it at the check that finds the stream failed, before any
// other call of the system can change it.
std::string write_failure_reason();

// How a text file is opened.
enum class text_mode {
  replace,  // begun afresh (an earlier file of the name is emptied)
  append,   // written on at its end (created when it is not there)
};

// What failed.
enum class text_failure {
  open,   // the file could not be opened
  write,  // a write, flush or close
};

// A caller's own stop: never returns.
using text_stop = std::function<void(text_failure what, const std::string& name, const std::string& reason)>;

class text_file {
 public:
  text_file() = default;  // no file: open() gives it one
  // Opens `name`; a failure stops through the diagnostic state ("Could not
  // open file: <name>", then the reason) or through `stop`.
  text_file(diag_state& d, std::string name, text_mode mode);
  text_file(text_stop stop, std::string name, text_mode mode);
  text_file(text_file&& other) noexcept;
  text_file& operator=(text_file&& other) noexcept;
  text_file(const text_file&) = delete;
  text_file& operator=(const text_file&) = delete;
  ~text_file();

  // Closes (with its check) a file this one held, then opens `name`.
  void open(diag_state& d, std::string name, text_mode mode);
  void open(text_stop stop, std::string name, text_mode mode);

  bool is_open() const { return out_.is_open(); }
  const std::string& name() const { return name_; }
  // The stream, for a routine that writes into a std::ostream. The checks
  // are still end_record(), flush() and close().
  std::ostream& stream() { return out_; }

  template <class T>
  text_file& operator<<(const T& value) {
    out_ << value;
    return *this;
  }
  text_file& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    out_ << manipulator;
    return *this;
  }

  // Ends a record: stops when a write has failed since the last check
  // ("Could not write file: <name>", then the reason). The first records
  // of a file this open created are written through to the file until it
  // holds something, so that a file that cannot take them is found and
  // removed at once.
  void end_record();
  // Writes what the stream holds, then the same check.
  void flush();
  // Writes what the stream holds and closes the file, then the same check.
  // A file that is not open has nothing to close.
  void close();

 private:
  void open_with(std::string name, text_mode mode);
  void check();
  void note_stored();
  [[noreturn]] void fail(text_failure what);

  std::ofstream out_;
  std::string name_;
  diag_state* diag_ = nullptr;  // the voice of a stop, unless stop_ is given
  text_stop stop_;
  bool created_ = false;  // this open made the file
  bool stored_ = false;   // bytes of this open have reached the file
};

}  // namespace xur
