#include "records/address_list.h"

#include <string>

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.Write(label);
  size_t width = 0;
  char buffer[kAddressBufferSize];
  for (const NodeAddress& entry : entries) {
    // Only the all-zero address formats as "0:0/0.0", the unset marker.
    if (entry == NodeAddress{}) continue;
    const std::string_view text(buffer, FormatAddressTo(entry, buffer));
    width += text.size();
    if (width > kWrapThreshold) {
      // The address that opens a continuation line does not count towards it.
      report.TabTo(kValueColumn);
      width = 0;
    }
    report.Write(text);
    report.Write(" ");
  }
  report.EndLine();
}

}  // namespace plux
