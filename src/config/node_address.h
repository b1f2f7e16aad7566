// FidoNet node addresses: four signed 16-bit words zone, net, node and point,
// stored in 8 bytes, shown as zone:net/node.point in plain signed decimal.
// The all-zero address, "0:0/0.0", marks an unset entry in address lists.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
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

// An address as one number, for hashing and comparing (not for ordering):
// addresses that differ in any word have different keys, and the unset
// address's is 0. The four words side by side, zone lowest, which is one load
// of the address as it lies in memory.
constexpr uint64_t AddressKey(const NodeAddress& address) {
  return uint64_t{static_cast<uint16_t>(address.zone)} |
         uint64_t{static_cast<uint16_t>(address.net)} << 16 |
         uint64_t{static_cast<uint16_t>(address.node)} << 32 |
         uint64_t{static_cast<uint16_t>(address.point)} << 48;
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

// The decimal text of every number from 0 to 32767, for the addresses
// formatted by the million: up to five digits (the bytes past the length
// unspecified) and the length in the last byte, eight bytes to an entry, so
// that the lookup is a shift and the text one store.
struct NumberText {
  char digits[7];
  unsigned char length;
};
inline constexpr size_t kNumberTextCount = 32768;
extern const std::array<NumberText, kNumberTextCount> kNumberTexts;

// FormatAddressTo for an address with a negative word.
size_t FormatSignedAddressTo(NodeAddress words, char* out);

// zone ":" net "/" node "." point, for example 2:250/123.0 (7 to 27
// characters), at `out` (kAddressBufferSize bytes); returns the length.
inline size_t FormatAddressTo(const NodeAddress& address, char* out) {
  // One test of the four words' signs; the words read before the first
  // store, since a store into `out` may alias them.
  if ((AddressKey(address) & 0x8000800080008000) != 0) return FormatSignedAddressTo(address, out);
  const NumberText& zone = kNumberTexts[static_cast<uint16_t>(address.zone)];
  const NumberText& net = kNumberTexts[static_cast<uint16_t>(address.net)];
  const NumberText& node = kNumberTexts[static_cast<uint16_t>(address.node)];
  const NumberText& point = kNumberTexts[static_cast<uint16_t>(address.point)];
  // Each number's eight bytes are stored whole: the buffer has room past
  // the text (at most 23 characters here) for them.
  char* at = out;
  const auto put = [&at](const NumberText& text, char after) {
    std::memcpy(at, &text, sizeof text);
    at += text.length;
    *at++ = after;
  };
  put(zone, ':');
  put(net, '/');
  put(node, '.');
  std::memcpy(at, &point, sizeof point);
  return static_cast<size_t>(at - out) + point.length;
}

// An address's text held in place, for a single address in a line.
class AddressText {
 public:
  explicit AddressText(const NodeAddress& address) : length_(FormatAddressTo(address, text_)) {}
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[kAddressBufferSize];
  size_t length_;
};

// Appends the address's text to `out` (for messages: out of line, so that
// the loops that write addresses by the million stay small).
void AppendAddress(const NodeAddress& address, std::string& out);

}  // namespace plux
