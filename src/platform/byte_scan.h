// Questions about every byte of a text, answered eight bytes at a time: the
// report's outputs ask them of millions of short items.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace plux {

namespace byte_scan {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Tests of the eight bytes of a word at once, each non-zero exactly when
// some byte passes (the lowest byte that passes is flagged exactly; those
// above it may be flagged too): a byte below `limit` (1 to 128), a byte
// equal to `byte`, a byte from 128 on.
constexpr uint64_t Below(uint64_t word, unsigned char limit) {
  return (word - limit * kOnes) & ~word & kHighBits;
}
constexpr uint64_t Equal(uint64_t word, unsigned char byte) {
  return Below(word ^ (byte * kOnes), 1);
}
constexpr uint64_t High(uint64_t word) { return word & kHighBits; }

// Ors `flags(word)` over the text's words; a short tail is read as the last
// eight bytes again, overlapping, and a text under eight bytes byte by byte.
template <typename WordFlags, typename ByteFlag>
bool Any(std::string_view text, WordFlags flags, ByteFlag byte_flag) {
  if (text.size() < 8) {
    bool found = false;
    for (const char c : text) found |= byte_flag(static_cast<unsigned char>(c));
    return found;
  }
  uint64_t found = 0;
  const auto check = [&](size_t at) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    found |= flags(word);
  };
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) check(i);
  if (i < text.size()) check(text.size() - 8);
  return found != 0;
}

}  // namespace byte_scan

// Whether any byte is below 32: (w - 0x20..) & ~w & 0x80.. is non-zero
// exactly when some byte of w is.
inline bool HasControlBytes(std::string_view text) {
  return byte_scan::Any(
      text, [](uint64_t w) { return byte_scan::Below(w, 32); },
      [](unsigned char c) { return c < 32; });
}

// Whether every byte is plain printable ASCII, 32 to 126. A byte is 127 or
// above exactly when the high bit of (b + 1) | b is set.
inline bool IsPlainAscii(std::string_view text) {
  return !byte_scan::Any(
      text,
      [](uint64_t w) {
        return byte_scan::Below(w, 32) | byte_scan::High((w + byte_scan::kOnes) | w);
      },
      [](unsigned char c) { return c < 32 || c > 126; });
}

}  // namespace plux
