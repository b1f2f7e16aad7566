// A DOS path of the configuration as a Linux program is to be given it: mapped
// through the DOS name rules (backslashes, letter case, PLUX_DRIVE_X for a
// drive letter), made absolute against the directory the configuration was
// read in, without a trailing slash. When that cannot be done, the reason.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_names.h"

namespace plux {

struct LinuxPath {
  std::optional<std::string> path;  // the path, when it can be written
  std::string reason;               // else why not ("is not set", ...)
};

// `dos` as stored (after the NUL rule); `directory` is absolute.
LinuxPath MapDosPath(std::string_view dos, const DosFileSystem& files, std::string_view directory);

}  // namespace plux
