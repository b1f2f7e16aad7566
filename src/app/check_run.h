// plux --check: the configuration checked instead of reported. The findings
// go to one output as lines, the count of errors and warnings to another;
// nothing is created or changed.
#pragma once

#include "console/output_file.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"

namespace plux {

// Checks the configuration that `files` reaches, writes one line per finding
// to `findings` (closing it) and "N errors, M warnings" to `summary`.
// Returns 0 without errors (warnings allowed) and 1 with at least one; a
// failure, such as a write that fails, is a fatal error for the caller.
int RunCheck(const DosFileSystem& files, OutputFile& findings, ByteSink& summary);

}  // namespace plux
