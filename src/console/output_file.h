// An output of the run, whatever it carries (the report, the JSON document,
// the check's findings): standard output as it is, nowhere, the printer, or a
// named file, created with mode 0600 when missing since outputs show
// passwords, and either emptied only once it is known to be none of the files
// the run reads, or replaced whole when complete. One buffer, one refusal,
// one close.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/target_name.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/fd_sink.h"
#include "platform/file_replacement.h"
#include "platform/posix_io.h"
#include "platform/printer.h"

namespace plux {

// The sink of an output, the buffer in front of it and, for a file or
// standard output, what Claim checks.
class OutputFile {
 public:
  // How a file's name is taken: as a DOS name (the report's), mapped through
  // the DOS name rules, or as a Linux file name, as typed.
  enum class FileName { kDos, kLinux };
  // How a named file is written: in place (the report's way: emptied when
  // claimed, then written), or whole, under a temporary name renamed over it
  // at Close, so that a run that fails leaves it as it was. Where it cannot
  // be replaced so (file_replacement.h), it is written in place.
  enum class Writing { kInPlace, kWhole };

  // The output a target of kind kStandardOutput, kNull or kFile names. The
  // screen, the printer and the devices this system lacks take no such
  // output: "Device unavailable".
  static std::unique_ptr<OutputFile> Open(const Target& target, const DosFileSystem& files,
                                          FileName file_name, Writing writing,
                                          CallSite where = CallSite::Here());
  // The printer's spooler, as a job of the kind `queue` says.
  static std::unique_ptr<OutputFile> Printer(Io& io, PrinterQueue queue);
  // An output into `sink`, checked by nothing (for in-memory runs).
  explicit OutputFile(std::unique_ptr<ByteSink> sink)
      : OutputFile(std::move(sink), SystemIo(), -1, "", "", false) {}

  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  BufferedWriter& writer() { return writer_; }
  // The sink itself, for an output that keeps a buffer of its own.
  ByteSink& sink() { return *sink_; }
  // The descriptor written to, or -1 (nowhere, the printer, memory).
  int fd() const { return fd_; }

  // Called once, before the first byte of `what` ("the report") is written.
  // When the output is one of `inputs` (whatever name or link reaches it),
  // the run ends with "Path/File access error" and nothing is written; a
  // regular file opened by name to be written in place is emptied now.
  void Claim(const std::vector<InputFile>& inputs, std::string_view what,
             CallSite where = CallSite::Here());

  // Everything written is on the output afterwards (a file written whole is
  // in its place); failures are fatal.
  void Close();
  // Everything written so far is handed on, but to a file written whole,
  // which stays as it was; failures are ignored.
  void CloseQuietly();

 private:
  OutputFile(std::unique_ptr<ByteSink> sink, Io& io, int fd, std::string name, std::string path,
             bool empty_when_claimed);
  // For a file written whole that is not: removes its temporary file, and
  // the file itself when the run made it.
  void Abandon();

  std::unique_ptr<ByteSink> sink_;
  Io& io_;
  // For a file written whole: its temporary file; null otherwise.
  std::unique_ptr<FileReplacement> replacement_;
  std::string what_ = "the output";  // as Claim names it
  BufferedWriter writer_;
  int fd_;
  std::string name_;  // as the user gave it
  std::string path_;  // as mapped
  bool empty_when_claimed_;
  bool created_ = false;  // the file did not exist before
  bool closed_ = false;
};

}  // namespace plux
