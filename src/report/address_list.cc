#include "report/address_list.h"

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;
static_assert(kAddressBufferSize <= TextOutput::kWordSpace);

size_t MakeAddress(const void* address, char* out) {
  return FormatAddressTo(*static_cast<const NodeAddress*>(address), out);
}

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.Write(label);
  size_t width = 0;  // of the addresses since the line began; at most 45
  for (const NodeAddress& entry : entries) {
    // Only the all-zero address formats as "0:0/0.0", the unset marker.
    if (entry == NodeAddress{}) continue;
    const size_t room = kWrapThreshold - width;
    const size_t length = report.WriteWord(MakeAddress, &entry, room, kValueColumn);
    // The address that opens a continuation line does not count towards it.
    width = length <= room ? width + length : 0;
  }
  report.EndLine();
}

}  // namespace plux
