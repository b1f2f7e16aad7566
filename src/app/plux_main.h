// The whole program run: the target from the command tail or the help screen,
// the console notice, the report, and the one place where a fatal error or a
// stop signal ends it, with the terminal always left as it was found.
#pragma once

#include <string_view>

#include "app/options.h"
#include "console/console.h"
#include "console/console_output.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"

namespace plux {

// One run of the report that `options` describe (help, version and unknown
// options are PluxMain's) on the given console, whose screen writes to
// `console_output` (moved to its error sink while the report goes to standard
// output), and files. Returns 0 after a complete report and 1 after a fatal
// error, whose message is then on the console; running out of memory is such
// an error ("Out of string space"). When the error concerns a file, one more
// line naming it goes to standard error (the error sink of `console_output`),
// after the console's last key. A stop signal closes the report with what it
// has and leaves as Interrupted.
int RunPlux(const Options& options, Console& console, ConsoleOutput& console_output,
            const DosFileSystem& files);

// Runs plux on standard input and output. --help and --version write their
// text and return 0; an unknown option is named on standard error and gives
// 2; in either case nothing is read or created. A stop signal ends the
// process with that signal.
int PluxMain(int argc, const char* const* argv);

}  // namespace plux
