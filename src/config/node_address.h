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

// The decimal text of every number from 0 to 9999, for the addresses
// formatted by the million, nearly all of whose words are that small: four
// bytes of digits (those past the length unspecified) and the length, eight
// bytes to an entry so that the lookup is a shift.
struct SmallNumberText {
  char digits[7];
  unsigned char length;
};
inline constexpr size_t kSmallNumberCount = 10000;
extern const std::array<SmallNumberText, kSmallNumberCount> kSmallNumberTexts;

// FormatAddressTo for an address with a word outside 0 to 9999.
size_t FormatLargeAddressTo(NodeAddress words, char* out);

// zone ":" net "/" node "." point, for example 2:250/123.0 (7 to 27
// characters), at `out` (kAddressBufferSize bytes); returns the length.
inline size_t FormatAddressTo(const NodeAddress& address, char* out) {
  // Read once, so that the stores into `out` (which may alias anything) do
  // not force the words to be read again after each one. 22768 added to a
  // word's low 15 bits sets its top bit exactly when it is 10000 or more; a
  // negative word has its top bit set already: one test for the four.
  const uint64_t lanes = AddressKey(address);
  constexpr uint64_t kLow15 = 0x7FFF7FFF7FFF7FFF;
  constexpr uint64_t kTop = 0x8000800080008000;
  constexpr uint64_t kBias = 0x58F058F058F058F0;  // 32768 - 10000 in each word
  if (((((lanes & kLow15) + kBias) | lanes) & kTop) != 0) {
    return FormatLargeAddressTo(address, out);
  }
  char* at = out;
  const auto put = [&at](uint64_t word, char after) {
    const SmallNumberText& text = kSmallNumberTexts[word & 0xFFFF];
    std::memcpy(at, text.digits, 4);  // the buffer has room past the text
    at += text.length;
    *at++ = after;
  };
  put(lanes, ':');
  put(lanes >> 16, '/');
  put(lanes >> 32, '.');
  const SmallNumberText& point = kSmallNumberTexts[lanes >> 48];
  std::memcpy(at, point.digits, 4);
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

// Appends the address's text to `out`.
inline void AppendAddress(const NodeAddress& address, std::string& out) {
  out += AddressText(address).view();
}

}  // namespace plux
