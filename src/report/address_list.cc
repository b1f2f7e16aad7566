#include "report/address_list.h"

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.Write(label);
  size_t width = 0;
  for (const NodeAddress& entry : entries) {
    // Only the all-zero address formats as "0:0/0.0", the unset marker.
    if (entry == NodeAddress{}) continue;
    width += AddressLength(entry);
    if (width > kWrapThreshold) {
      // The address that opens a continuation line does not count towards it.
      report.TabTo(kValueColumn);
      width = 0;
    }
    report.WriteAddress(entry);
  }
  report.EndLine();
}

}  // namespace plux
