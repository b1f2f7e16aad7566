#include "report/address_list.h"

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;
constexpr size_t kAnyLength = kAddressBufferSize;

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.Write(label);
  size_t width = 0;  // of the addresses since the line began; at most 45
  for (const NodeAddress& entry : entries) {
    // Only the all-zero address formats as "0:0/0.0", the unset marker.
    if (entry == NodeAddress{}) continue;
    const size_t room = kWrapThreshold - width;
    const size_t length = report.WriteAddressWithin(entry, room);
    if (length <= room) {
      width += length;
    } else {
      // The address that opens a continuation line does not count towards it.
      report.TabTo(kValueColumn);
      report.WriteAddressWithin(entry, kAnyLength);
      width = 0;
    }
  }
  report.EndLine();
}

}  // namespace plux
