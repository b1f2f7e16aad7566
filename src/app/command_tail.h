// The command tail: the program's arguments joined with single blanks, and the
// report target name made from it (leading blanks skipped, a to z upper-cased,
// everything else kept). An empty name means interactive mode.
#pragma once

#include <string>
#include <string_view>

namespace plux {

std::string CommandTail(int argc, const char* const* argv);

std::string TargetNameFromTail(std::string_view tail);

}  // namespace plux
