/*
 * Sorts a target name into its kind by a prefix test for the screen, then a table of device names,
 * with a file as the fallback. ChooseTarget stores that result with the name, so the kind is
 * worked out once.
 */
#include "console/target_name.h"

#include "platform/ascii.h"

namespace plux {
namespace {

// A device name and the kind it names. DOS device names match with or
// without a trailing colon; the Linux names only as they are.
struct DeviceName {
  std::string_view name;
  TargetKind kind;
  bool dos = true;
};

constexpr DeviceName kDevices[] = {
    {"PRN", TargetKind::kPrinter},
    {"LPT1", TargetKind::kPrinter},
    {"LPT2", TargetKind::kPrinter},
    {"LPT3", TargetKind::kPrinter},
    {"NUL", TargetKind::kNull},
    {"CON", TargetKind::kStandardOutput},
    {"-", TargetKind::kStandardOutput, false},
    {"/DEV/STDOUT", TargetKind::kStandardOutput, false},
    {"/DEV/FD/1", TargetKind::kStandardOutput, false},
    {"AUX", TargetKind::kUnavailableDevice},
    {"COM1", TargetKind::kUnavailableDevice},
    {"COM2", TargetKind::kUnavailableDevice},
    {"COM3", TargetKind::kUnavailableDevice},
    {"COM4", TargetKind::kUnavailableDevice},
};

}  // namespace

Target ChooseTarget(std::string name) {
  // Kind and pause are both taken from the name before it is moved into the result.
  const TargetKind kind = KindOfTarget(name);
  const bool pauses = name == "SCRN:";
  return Target{std::move(name), kind, pauses};
}

TargetKind KindOfTarget(std::string_view target_name) {
  if (StartsWithIgnoringAsciiCase(target_name, "SCRN:")) return TargetKind::kScreen;
  std::string_view without_colon = target_name;
  // Just one colon is dropped: "LPT1:" becomes "LPT1" and matches, while "LPT1::" becomes "LPT1:"
  // and ends as a file. The empty check guards back().
  if (!without_colon.empty() && without_colon.back() == ':') without_colon.remove_suffix(1);
  for (const DeviceName& device : kDevices) {
    if (EqualIgnoringAsciiCase(target_name, device.name) ||
        (device.dos && EqualIgnoringAsciiCase(without_colon, device.name))) {
      return device.kind;
    }
  }
  return TargetKind::kFile;
}

}  // namespace plux
