// The one way a run ends on failure. Any unit raises a numbered error with
// RaiseFatal; it travels up to the entry point, which prints the message line,
// closes the report and ends the program. Nothing in between catches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plux {

// A place in the program's source: where a failure was met, or where the
// file that failed was asked for. Here() as a default argument is the caller.
struct CallSite {
  const char* file;
  unsigned line;
  static constexpr CallSite Here(const char* file = __builtin_FILE(),
                                 unsigned line = __builtin_LINE()) {
    return {file, line};
  }
};

// The errors a run can meet, numbered as the classic run-time errors.
enum class ErrorCode : int {
  kOutOfStringSpace = 14,
  kBadFileNameOrNumber = 52,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEndOfFile = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// The fixed message text of an error, such as "Path not found".
std::string_view ErrorMessage(ErrorCode code);

// Which file a failure concerns: the name as the configuration or the user
// gave it, the Linux path it was mapped to (empty when it was not mapped) and
// why, as an errno or, when no system call failed, a text of its own.
struct FileDetail {
  std::string name;
  std::string path;
  int error_number = 0;
  std::string reason;  // used when error_number is 0

  // "plux: NAME (PATH): REASON", without a line end, fit for a terminal:
  // NAME shown as PC text, PATH and REASON as Linux text (shown_text.h).
  std::string DiagnosticLine() const;
  // REASON alone, as the line shows it.
  std::string Reason() const;
};

// A raised fatal error: its code, the place in the program that raised it
// and, for a file, which one.
class FatalError {
 public:
  FatalError(ErrorCode code, uint16_t segment, uint16_t offset,
             std::optional<FileDetail> file = std::nullopt, std::string_view advice = {})
      : code_(code), segment_(segment), offset_(offset), file_(std::move(file)), advice_(advice) {}

  ErrorCode code() const { return code_; }
  const std::optional<FileDetail>& file() const { return file_; }
  // A line for standard error on how to put the failure right (a static
  // text), or empty.
  std::string_view advice() const { return advice_; }

  // "<message> in module PLXREP   at address SSSS:OOOO", without line ends.
  std::string MessageLine() const;

  // The same line made without the heap, for when no memory is left: written
  // into `buffer` (kMessageLineSize bytes at least, NUL-terminated); returns
  // its length.
  static constexpr size_t kMessageLineSize = 80;
  size_t FormatMessageLine(char* buffer, size_t size) const;

 private:
  ErrorCode code_;
  uint16_t segment_;
  uint16_t offset_;
  std::optional<FileDetail> file_;
  std::string_view advice_;
};

// What was being done with a file when it failed; part of the address, so that
// a file used at several points shows where.
enum class FileOperation : uint16_t { kOpen = 0, kRead = 1, kClose = 2, kWrite = 3 };

// The error as raised at `where`: the address is derived from that source
// file and line, so each call site has an address of its own.
FatalError MakeFatal(ErrorCode code, CallSite where, FileOperation operation = FileOperation::kOpen,
                     std::optional<FileDetail> file = std::nullopt);

// Raises the error; the location shown is the caller's.
[[noreturn]] void RaiseFatal(ErrorCode code, CallSite where = CallSite::Here());

// Raises the error of a file, with the location of `where` (the place that
// asked for the file) and the operation that failed.
[[noreturn]] void RaiseFileFatal(ErrorCode code, FileDetail file, CallSite where,
                                 FileOperation operation = FileOperation::kOpen);

// Raises the error with advice for standard error; `advice` must outlive the
// run (a string literal).
[[noreturn]] void RaiseFatalWithAdvice(ErrorCode code, std::string_view advice,
                                       CallSite where = CallSite::Here());

}  // namespace plux
