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
  for (const NodeAddress& entry : entries) {
    const std::string text = FormatAddress(entry);
    if (text == kUnsetAddress) continue;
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
