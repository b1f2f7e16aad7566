// How a failed run ends on the console: the message line, the report closed
// with what it has, any advice on standard error, and a last key when someone
// sits at the terminal.
#pragma once

#include "console/console.h"
#include "console/console_output.h"
#include "console/report_target.h"
#include "platform/fatal_error.h"

namespace plux {

// The whole dialogue for `error`; `report` is the report target if one was
// opened. Console write errors are the caller's to ignore beforehand.
void EndWithFatalError(const FatalError& error, Console& console, ConsoleOutput& console_output,
                       ReportTarget* report);

}  // namespace plux
