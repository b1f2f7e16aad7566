// A DOS path of the configuration as an export writes it: mapped by the one
// rule of rules/dos_path.h, made absolute against the directory the
// configuration was read in (a daemon runs elsewhere), and within the bytes
// its reader keeps of the field. When that cannot be done, the reason, for a
// note ("has drive C:, which has no directory; set PLUX_DRIVE_C").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "rules/reader_limits.h"

namespace plux {

struct LinuxPath {
  std::optional<std::string> path;  // the path, when it can be written
  std::string reason;               // else why not ("is not set", ...)
};

// The note on a path that cannot be written: `label` ("InEcho directory"),
// the path as the PC shows it when it is set, the reason and what was done
// instead ("no INBOUND line").
std::string PathNote(std::string_view label, std::string_view dos, std::string_view reason,
                     std::string_view consequence);

// `dos` as stored (after the NUL rule); `directory` is absolute, or empty
// when it could not be named. `field` is what the reader keeps of the path.
LinuxPath ExportPath(std::string_view dos, const DosFileSystem& files, std::string_view directory,
                     const ReaderLimits& reader, const FieldLimit& field);

}  // namespace plux
