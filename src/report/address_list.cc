#include "report/address_list.h"

namespace plux {
namespace {

constexpr size_t kWrapThreshold = 45;  // more than this starts a new line
constexpr int kValueColumn = 23;
static_assert(kAddressBufferSize <= TextOutput::kWordSpace);

// An address's text; none for the unset marker "0:0/0.0", the all-zero
// address, which is left out.
size_t MakeAddress(const void* entry, char* out) {
  const NodeAddress& address = *static_cast<const NodeAddress*>(entry);
  if (AddressKey(address) == 0) return 0;
  return FormatAddressTo(address, out);
}

}  // namespace

void AddressList(ReportTarget& report, std::string_view label,
                 std::span<const NodeAddress> entries) {
  report.WriteList(label, TextOutput::WordList{MakeAddress, entries.data(), sizeof(NodeAddress),
                                               entries.size(), kWrapThreshold, kValueColumn});
}

}  // namespace plux
