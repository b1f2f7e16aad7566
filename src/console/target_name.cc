#include "console/target_name.h"

#include "platform/ascii.h"

namespace plux {
namespace {

// A device name and the kind it names. A device name matches with or without
// a trailing colon.
struct DeviceName {
  std::string_view name;
  TargetKind kind;
};

constexpr DeviceName kDevices[] = {
    {"PRN", TargetKind::kPrinter},  {"LPT1", TargetKind::kPrinter}, {"LPT2", TargetKind::kPrinter},
    {"LPT3", TargetKind::kPrinter}, {"NUL", TargetKind::kNull},
};

}  // namespace

TargetKind KindOfTarget(std::string_view target_name) {
  if (StartsWithIgnoringAsciiCase(target_name, "SCRN:")) return TargetKind::kScreen;
  std::string_view name = target_name;
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  for (const DeviceName& device : kDevices) {
    if (EqualIgnoringAsciiCase(name, device.name)) return device.kind;
  }
  return TargetKind::kFile;
}

}  // namespace plux
