// plux --check: the configuration checked instead of reported. The findings
// go to one descriptor as lines, the count of errors and warnings to another;
// nothing is created or changed.
#pragma once

#include "platform/dos_names.h"

namespace plux {

// Checks the configuration that `files` reaches, writes one line per finding
// to `out_fd` and "N errors, M warnings" to `err_fd`. Returns 0 without
// errors (warnings allowed), 1 with at least one, and 2 after a fatal error
// (such as a failing write), whose message line then stands on `err_fd`.
int RunCheck(const DosFileSystem& files, int out_fd, int err_fd);

}  // namespace plux
