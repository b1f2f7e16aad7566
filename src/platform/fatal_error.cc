#include "platform/fatal_error.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/shown_text.h"

namespace plux {
namespace {

constexpr std::string_view kModuleName = "PLXREP";

// A stable 16-bit number for a source file: FNV-1a over its base name.
uint16_t FileNumber(std::string_view path) {
  const auto slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  return static_cast<uint16_t>(hash ^ (hash >> 16));
}

}  // namespace

std::string_view ErrorMessage(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOutOfStringSpace:
      return "Out of string space";
    case ErrorCode::kBadFileNameOrNumber:
      return "Bad file name or number";
    case ErrorCode::kDeviceIoError:
      return "Device I/O error";
    case ErrorCode::kDiskFull:
      return "Disk full";
    case ErrorCode::kInputPastEndOfFile:
      return "Input past end of file";
    case ErrorCode::kBadFileName:
      return "Bad file name";
    case ErrorCode::kTooManyFiles:
      return "Too many files";
    case ErrorCode::kDeviceUnavailable:
      return "Device unavailable";
    case ErrorCode::kPermissionDenied:
      return "Permission denied";
    case ErrorCode::kDiskNotReady:
      return "Disk not ready";
    case ErrorCode::kDiskMediaError:
      return "Disk-media error";
    case ErrorCode::kPathFileAccessError:
      return "Path/File access error";
    case ErrorCode::kPathNotFound:
      return "Path not found";
  }
  return "Unprintable error";
}

std::string FatalError::MessageLine() const {
  char line[kMessageLineSize];
  return std::string(line, FormatMessageLine(line, sizeof line));
}

size_t FatalError::FormatMessageLine(char* buffer, size_t size) const {
  const std::string_view message = ErrorMessage(code_);
  const int length = std::snprintf(buffer, size, "%.*s in module %-8.*s at address %04X:%04X",
                                   static_cast<int>(message.size()), message.data(),
                                   static_cast<int>(kModuleName.size()), kModuleName.data(),
                                   static_cast<unsigned>(segment_), static_cast<unsigned>(offset_));
  if (length < 0 || size == 0) return 0;
  return std::min(static_cast<size_t>(length), size - 1);
}

std::string FileDetail::Reason() const {
  return ShownAsLinuxText(error_number != 0 ? std::string_view(std::strerror(error_number))
                                            : std::string_view(reason));
}

std::string FileDetail::DiagnosticLine() const {
  // The name is PC text, shown as the screen shows it; the path is a Linux
  // path, whose directories may have UTF-8 names already. Either way no
  // byte of the configuration reaches the terminal raw.
  std::string line = "plux: " + ShownAsPcText(name);
  if (!path.empty()) {
    // A relative path is shown from the root, as a sysop would look for it.
    std::filesystem::path shown(path);
    char cwd[4096];
    if (shown.is_relative() && getcwd(cwd, sizeof cwd) != nullptr) shown = cwd / shown;
    line += " (" + ShownAsLinuxText(shown.lexically_normal().string()) + ")";
  }
  line += ": ";
  line += Reason();
  return line;
}

FatalError MakeFatal(ErrorCode code, CallSite where, FileOperation operation,
                     std::optional<FileDetail> file) {
  // The line in the low twelve bits, the operation above it.
  const auto offset =
      static_cast<uint16_t>((where.line & 0x0FFFu) | (static_cast<unsigned>(operation) << 12));
  return FatalError(code, FileNumber(where.file), offset, std::move(file));
}

void RaiseFatal(ErrorCode code, CallSite where) { throw MakeFatal(code, where); }

void RaiseFileFatal(ErrorCode code, FileDetail file, CallSite where, FileOperation operation) {
  throw MakeFatal(code, where, operation, std::move(file));
}

void RaiseFatalWithAdvice(ErrorCode code, std::string_view advice, CallSite where) {
  throw FatalError(code, FileNumber(where.file), static_cast<uint16_t>(where.line), std::nullopt,
                   advice);
}

}  // namespace plux
