// Whether a stored node address can be written for a FidoNet program at all:
// zone 1 or more and no negative word. The check and every export judge an
// address by this one rule; the all-zero address (an unset entry) fails it.
// And which zones are FidoNet's.
#pragma once

#include <cstdint>
#include <string>

#include "config/node_address.h"
#include "platform/decimal.h"

namespace plux {

enum class AddressFault {
  kNone,          // a FidoNet address
  kZoneBelowOne,  // zone 0 or negative: no FidoNet zone
  kNegativeWord,  // net, node or point below 0
};

constexpr AddressFault AddressFaultOf(const NodeAddress& address) {
  // Nearly every address: no word's sign set and a zone that is not 0, in
  // one test of the four words side by side.
  const uint64_t key = AddressKey(address);
  if ((key & 0x8000800080008000) == 0 && (key & 0xFFFF) != 0) return AddressFault::kNone;
  if (address.zone < 1) return AddressFault::kZoneBelowOne;
  if (address.net < 0 || address.node < 0 || address.point < 0) return AddressFault::kNegativeWord;
  return AddressFault::kNone;
}

constexpr bool IsWritableAddress(const NodeAddress& address) {
  return AddressFaultOf(address) == AddressFault::kNone;
}

// Zones 1 to 6 are FidoNet's own; other zones are other networks' (domains).
// " is given before in record N": what the check and the exports say of an
// address that an earlier record of the same file holds.
inline void AppendGivenBefore(uint64_t record, std::string& out) {
  out += " is given before in record ";
  AppendDecimal(record, out);
}

constexpr bool IsFidoNetZone(int zone) { return zone >= 1 && zone <= 6; }

}  // namespace plux
