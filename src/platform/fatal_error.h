// The one way a run ends on failure. Any unit raises a numbered error with
// RaiseFatal; it travels up to the entry point, which prints the message line,
// closes the report and ends the program. Nothing in between catches it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plux {

// The errors a run can meet, numbered as the classic run-time errors.
enum class ErrorCode : int {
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

// A raised fatal error: its code and the place in the program that raised it.
class FatalError {
 public:
  FatalError(ErrorCode code, uint16_t segment, uint16_t offset, std::string_view advice = {})
      : code_(code), segment_(segment), offset_(offset), advice_(advice) {}

  ErrorCode code() const { return code_; }
  // A line for standard error on how to put the failure right (a static
  // text), or empty.
  std::string_view advice() const { return advice_; }

  // "<message> in module PLXREP   at address SSSS:OOOO", without line ends.
  std::string MessageLine() const;

 private:
  ErrorCode code_;
  uint16_t segment_;
  uint16_t offset_;
  std::string_view advice_;
};

// Raises the error; the location shown is derived from the caller's source
// file and line, so each call site has an address of its own.
[[noreturn]] void RaiseFatal(ErrorCode code, const char* file = __builtin_FILE(),
                             int line = __builtin_LINE());

// Raises the error with advice for standard error; `advice` must outlive the
// run (a string literal).
[[noreturn]] void RaiseFatalWithAdvice(ErrorCode code, std::string_view advice,
                                       const char* file = __builtin_FILE(),
                                       int line = __builtin_LINE());

}  // namespace plux
