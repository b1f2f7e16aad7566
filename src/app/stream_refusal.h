// Nothing plux writes may land in a configuration file, not even its help or
// the line that refuses a command line: whether standard output or standard
// error is one of the files, and what is then said on the other stream.
#pragma once

#include <optional>
#include <string>

#include "platform/dos_names.h"

namespace plux {

// Why nothing may be written, and where that is said.
struct StreamRefusal {
  int say_on = -1;   // the standard stream that is no configuration file, or -1
  std::string line;  // "plux: standard output is the configuration file ...\n"
};

// The refusal when standard output or standard error is one of the
// configuration files of `files` (through any name or link); nullopt when
// neither is. Only a regular file can be one, so a terminal or a pipe costs
// no look at the configuration.
std::optional<StreamRefusal> RefuseStandardStreams(const DosFileSystem& files);

}  // namespace plux
