// Numbers as plain decimal text (a minus sign, the digits, no grouping): the
// one way the program writes a number into a text.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace plux {

// The longest text a 64-bit number takes: 20 characters.
inline constexpr size_t kMaxDecimalLength = 20;

// Writes `value` at `out` (room for kMaxDecimalLength); returns the end.
inline char* PutDecimal(int64_t value, char* out) {
  return std::to_chars(out, out + kMaxDecimalLength, value).ptr;
}
inline char* PutDecimal(uint64_t value, char* out) {
  return std::to_chars(out, out + kMaxDecimalLength, value).ptr;
}

template <typename Number>
void AppendDecimal(Number value, std::string& out) {
  char digits[kMaxDecimalLength];
  if constexpr (std::is_signed_v<Number>) {
    out.append(digits, PutDecimal(static_cast<int64_t>(value), digits));
  } else {
    out.append(digits, PutDecimal(static_cast<uint64_t>(value), digits));
  }
}

}  // namespace plux
