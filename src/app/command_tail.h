// The command tail: the program's arguments that are not options, joined with
// single blanks, and the report target name made from it (leading blanks
// skipped, a to z upper-cased, everything else kept). An empty name means
// interactive mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plux {

std::string CommandTail(const std::vector<std::string>& arguments);

std::string TargetNameFromTail(std::string_view tail);

}  // namespace plux
