// A whole run of plux in this process, for tests that swap the Io every file
// operation goes through: the console is kept in memory, standard output is
// caught in a file for the run, there are no keys, and nothing is a terminal.
#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"
#include "platform/posix_io.h"

namespace plux::testing {

// How an in-process run ended.
struct InProcessResult {
  int status;
  std::string console;          // the console's bytes, on either stream, as written
  std::string standard_output;  // what went to descriptor 1 itself
};

// Runs plux as `options` say (the report to REPORT.TXT unless they name
// another target or mode) in `dir` through `io`. Descriptor 1 is the file
// `standard_output` when one is named (/dev/null, say), else a scratch file.
InProcessResult RunInProcess(const std::filesystem::path& dir, Io& io, const Options& options,
                             const std::filesystem::path& standard_output = {});

// `plux report.txt` (or another command tail) in `dir` through `io`.
inline InProcessResult RunInProcess(const std::filesystem::path& dir, Io& io,
                                    const std::string& command_tail = "report.txt") {
  Options options;
  options.command_tail = command_tail;
  return RunInProcess(dir, io, options);
}

}  // namespace plux::testing
