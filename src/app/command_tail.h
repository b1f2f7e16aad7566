// The command tail, the one operand of the command line, and the report
// target name made from it (leading blanks skipped, a to z upper-cased,
// everything else kept). An empty name means interactive mode.
#pragma once

#include <string>
#include <string_view>

namespace plux {

std::string TargetNameFromTail(std::string_view tail);

}  // namespace plux
