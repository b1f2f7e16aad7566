// plux --check: the configuration checked instead of reported. The findings
// go to one output, as lines or as one JSON document, the count of errors
// and warnings to another; nothing is created or changed.
#pragma once

#include <string>
#include <vector>

#include "console/output_file.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"

namespace plux {

// What the check is asked for besides the checking.
struct CheckControls {
  std::vector<std::string> ignored;  // names of checks whose findings are set aside
  bool strict;                       // warnings fail too
  bool json;                         // one JSON document instead of lines
  bool quiet;                        // no summary when nothing is found
};

// Checks the configuration that `files` reaches, writes each finding that
// is not set aside to `findings` (closing it) and "N errors, M warnings" to
// `summary`, with how many were ignored (when quiet, only if there is an
// error or a warning: a clean check says nothing). Returns 0 without errors (or, when
// strict, without warnings either) and 1 otherwise; a failure, such as a
// write that fails, is a fatal error for the caller.
int RunCheck(const DosFileSystem& files, const CheckControls& controls, OutputFile& findings,
             ByteSink& summary);

}  // namespace plux
