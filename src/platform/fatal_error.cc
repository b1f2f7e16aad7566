#include "platform/fatal_error.h"

#include <cstdio>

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
  std::string module(kModuleName);
  module.resize(8, ' ');
  char address[16];
  std::snprintf(address, sizeof address, "%04X:%04X", segment_, offset_);
  std::string line(ErrorMessage(code_));
  line += " in module ";
  line += module;
  line += " at address ";
  line += address;
  return line;
}

void RaiseFatal(ErrorCode code, const char* file, int line) {
  throw FatalError(code, FileNumber(file), static_cast<uint16_t>(line));
}

void RaiseFatalWithAdvice(ErrorCode code, std::string_view advice, const char* file, int line) {
  throw FatalError(code, FileNumber(file), static_cast<uint16_t>(line), advice);
}

}  // namespace plux
