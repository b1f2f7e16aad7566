// The 16-bit rule: every number stored in the configuration files is a 16-bit
// little-endian two's-complement word, -32768 to 32767. Decoded with shifts,
// never by casting memory, so the host's byte order does not matter.
#pragma once

#include <cstdint>

namespace plux {

// The signed value of the word whose first (lower-offset) byte is `low`.
constexpr int16_t DecodeWord(unsigned char low, unsigned char high) {
  return static_cast<int16_t>(static_cast<uint16_t>(high << 8 | low));
}

// The word stored at `bytes[0]` and `bytes[1]`.
inline int16_t DecodeWord(const char* bytes) {
  return DecodeWord(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
}

}  // namespace plux
