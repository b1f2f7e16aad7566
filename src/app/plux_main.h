// The whole program run: the target from the command tail or the help screen,
// the console notice, the report, and the one place where a fatal error or a
// stop signal ends it, with the terminal always left as it was found.
#pragma once

namespace plux {

// Runs plux on standard input and output. Returns 0 after a complete report
// and 1 after a fatal error; a stop signal ends the process with that signal.
int PluxMain(int argc, const char* const* argv);

}  // namespace plux
