// What a report target name stands for: the screen, the printer, the null
// device or a file. DOS device names are recognised here, in one table, before
// any name is taken as a file name.
#pragma once

#include <string_view>

namespace plux {

// The kinds of report target.
enum class TargetKind { kScreen, kPrinter, kNull, kFile };

// "SCRN:..." (any case) is the screen; PRN and LPT1 to LPT3 the printer and NUL
// the null device, each with or without a colon and in any case; anything
// else is a file name.
TargetKind KindOfTarget(std::string_view target_name);

// The screen pauses between sections only when the name is exactly "SCRN:".
constexpr bool PausesBetweenSections(std::string_view target_name) {
  return target_name == "SCRN:";
}

}  // namespace plux
