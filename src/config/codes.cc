#include "config/codes.h"

#include <bit>
#include <cstring>

namespace plux {
namespace {

// Eight letters from `first` on, upper case where bit k of `bits` is set:
// the lower-case letters less 32 in the bytes whose bit is set. The bits are
// spread one to a byte by multiplying and masking, so the letters are made
// as one word and stored whole, not byte by byte.
uint64_t EightLetters(uint32_t bits, char first) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kSteps = 0x0706050403020100ull;  // 0 to 7, byte k holding k
  const uint64_t lower =
      (static_cast<uint64_t>(static_cast<unsigned char>(first)) * kOnes) + kSteps;
  // Byte k holds bit k of `bits` in its own bit k ...
  const uint64_t spread = (static_cast<uint64_t>(bits & 0xff) * kOnes) & 0x8040201008040201ull;
  // ... and becomes 0x80 where that bit is set (no byte carries into the next).
  const uint64_t set = (spread + 0x7f7f7f7f7f7f7f7full) & 0x8080808080808080ull;
  return lower - (set >> 2);  // 0x80 >> 2 is 32, the distance from 'a' to 'A'
}

}  // namespace

GroupLetterText GroupLetters(uint32_t flags) {
  // Four words of eight letters, the last two letters of the fourth in use
  // (the words are in the machine's byte order; the letters in memory order).
  GroupLetterText text;
  for (int word = 0; word < 4; ++word) {
    uint64_t letters = EightLetters(flags >> (8 * word), static_cast<char>('a' + 8 * word));
    if constexpr (std::endian::native == std::endian::big) letters = __builtin_bswap64(letters);
    std::memcpy(text.letters + 8 * word, &letters, 8);
  }
  return text;
}

}  // namespace plux
