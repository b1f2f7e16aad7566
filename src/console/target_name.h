// What a report target name stands for: the screen, the printer, the null
// device, standard output, a device that does not exist here, or a file. DOS device names are
// recognised here, in one table, before any name is taken as a file name.
#pragma once

#include <string>
#include <string_view>

namespace plux {

// The kinds of report target.
enum class TargetKind {
  kScreen,
  kPrinter,
  kNull,
  kStandardOutput,     // descriptor 1 as it is: not reopened, not truncated
  kUnavailableDevice,  // a DOS device this system does not have
  kFile,
};

// "SCRN:..." (any case) is the screen. In any case, and with or without a
// colon: PRN and LPT1 to LPT3 the printer, NUL the null device, CON standard
// output, AUX and COM1 to COM4 unavailable devices. "-", /dev/stdout and
// /dev/fd/1 (any case, no colon) are standard output too. Anything else is a
// file name.
TargetKind KindOfTarget(std::string_view target_name);

// An output target as the run has chosen it, decided once from its name.
struct Target {
  std::string name;
  TargetKind kind;
  // The screen pauses between sections only when the name is exactly
  // "SCRN:", not when it is spelled otherwise.
  bool pauses;
};

Target ChooseTarget(std::string name);

}  // namespace plux
