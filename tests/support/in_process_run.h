// A whole run of plux in this process, for tests that swap the Io every file
// operation goes through: the console is kept in memory, there are no keys,
// and nothing is a terminal.
#pragma once

#include <filesystem>
#include <string>

#include "platform/posix_io.h"

namespace plux::testing {

// How an in-process run ended.
struct InProcessResult {
  int status;
  std::string console;  // standard output and standard error, as written
};

// Runs `plux report.txt` (or another command tail) in `dir` through `io`.
InProcessResult RunInProcess(const std::filesystem::path& dir, Io& io,
                             const std::string& command_tail = "report.txt");

}  // namespace plux::testing
