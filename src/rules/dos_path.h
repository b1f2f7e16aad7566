// A DOS path of the configuration as a Linux path, the one mapping every
// output uses (the exports, the JSON document and the check): through the DOS
// name rules (backslashes, letter case, PLUX_DRIVE_X for drive X:), with "."
// and ".." left for the kernel to resolve, so
// that "link/.." is the parent of the link's target, as a program given the
// path finds it. A path that cannot be mapped answers with why.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos_names.h"
#include "rules/reader_limits.h"

namespace plux {

enum class PathFault {
  kNone,
  kNotSet,              // empty
  kUnmappedDrive,       // X: with no PLUX_DRIVE_X
  kRootedWithoutDrive,  // \DIR\ or \\SERVER\SHARE\: no drive says where it is
  kBadDosName,          // breaks the DOS naming rules
  kNotUtf8,             // maps to a Linux name that is not UTF-8 text without controls
};

struct MappedPath {
  PathFault fault = PathFault::kNone;
  // Without a fault or with kNotUtf8: the path, absolute or relative to the
  // base directory of `files`, as it maps (a directory ends in "/").
  std::string path;
  char drive = 0;  // the drive letter, upper case, for kUnmappedDrive
};

// `dos` as stored (after the NUL rule).
MappedPath MapDosPath(std::string_view dos, const DosFileSystem& files);

// `mapped` (a path of MapDosPath without a fault) made absolute against
// `directory`, the absolute directory the configuration was read in. Empty
// when the path is relative and `directory` is empty (unknown): no path is
// written relative to a directory that could not be named. No trailing
// slash but for the root, "/".
std::string AbsolutePath(std::string_view mapped, std::string_view directory);

// What is said of a path that maps to no UTF-8 text (kNotUtf8), and of one
// whose absolute form is `bytes` long, more than `field` of `reader` keeps:
// the one text of the check's findings and the exports' notes.
inline constexpr std::string_view kNotUtf8Reason =
    "maps to a Linux path that is not UTF-8 text without controls";
std::string TooLongReason(size_t bytes, const FieldLimit& field, std::string_view reader);

}  // namespace plux
