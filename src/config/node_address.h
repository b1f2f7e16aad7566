// FidoNet node addresses: four signed 16-bit words zone, net, node and point,
// stored in 8 bytes, shown as zone:net/node.point in plain signed decimal.
// The all-zero address, "0:0/0.0", marks an unset entry in address lists.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/word16.h"

namespace plux {

// A stored node address.
struct NodeAddress {
  int16_t zone = 0;
  int16_t net = 0;
  int16_t node = 0;
  int16_t point = 0;

  bool operator==(const NodeAddress&) const = default;
};

// An address as one number, for hashing and comparing; addresses that differ
// in any word have different keys.
constexpr uint64_t AddressKey(const NodeAddress& address) {
  return static_cast<uint64_t>(static_cast<uint16_t>(address.zone)) << 48 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.net)) << 32 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.node)) << 16 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.point));
}

// Bytes a NodeAddress takes when stored.
inline constexpr size_t kNodeAddressSize = 8;

// The address stored in the 8 bytes at `bytes`, each word low byte first.
inline NodeAddress DecodeAddress(const char* bytes) {
  return NodeAddress{DecodeWord(bytes), DecodeWord(bytes + 2), DecodeWord(bytes + 4),
                     DecodeWord(bytes + 6)};
}

// The longest address text, -32768:-32768/-32768.-32768, is 27 characters;
// FormatAddressTo may write a few bytes past the text, within this size.
inline constexpr size_t kAddressBufferSize = 32;

// zone ":" net "/" node "." point, for example 2:250/123.0 (7 to 27
// characters), at `out` (kAddressBufferSize bytes); returns the length.
size_t FormatAddressTo(const NodeAddress& address, char* out);

// An address's text held in place, for a single address in a line.
class AddressText {
 public:
  explicit AddressText(const NodeAddress& address) : length_(FormatAddressTo(address, text_)) {}
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[kAddressBufferSize];
  size_t length_;
};

// Appends the address's text to `out`.
inline void AppendAddress(const NodeAddress& address, std::string& out) {
  out += AddressText(address).view();
}

}  // namespace plux
