#include "config/node_address.h"

#include <array>
#include <cstring>

#include "config/word16.h"

namespace plux {

namespace {

constexpr std::array<SmallNumberText, kSmallNumberCount> MakeSmallNumberTexts() {
  std::array<SmallNumberText, kSmallNumberCount> table{};
  for (unsigned n = 0; n < table.size(); ++n) {
    char reversed[4];
    unsigned length = 0;
    unsigned rest = n;
    do {
      reversed[length++] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    for (unsigned i = 0; i < length; ++i) table[n].digits[i] = reversed[length - 1 - i];
    table[n].length = static_cast<unsigned char>(length);
  }
  return table;
}

// Writes a number from 0 to 9999 at `out`; returns the end. Four bytes are
// stored whatever its length: the buffer has room past the text for them.
inline char* PutSmall(unsigned number, char* out) {
  const SmallNumberText& small = kSmallNumberTexts[number];
  std::memcpy(out, small.digits, 4);
  return out + small.length;
}

// Writes `value` in plain signed decimal at `out`; returns the end.
inline char* PutNumber(int value, char* out) {
  unsigned magnitude = static_cast<unsigned>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  if (magnitude >= kSmallNumberCount) {  // 10000 to 32768: a leading digit, then four
    *out++ = static_cast<char>('0' + magnitude / 10000);
    const unsigned small = magnitude % 10000;  // with its leading zeros
    out[0] = static_cast<char>('0' + small / 1000);
    out[1] = static_cast<char>('0' + small / 100 % 10);
    out[2] = static_cast<char>('0' + small / 10 % 10);
    out[3] = static_cast<char>('0' + small % 10);
    return out + 4;
  }
  return PutSmall(magnitude, out);
}

}  // namespace

constinit const std::array<SmallNumberText, kSmallNumberCount> kSmallNumberTexts =
    MakeSmallNumberTexts();

size_t FormatLargeAddressTo(NodeAddress words, char* out) {
  char* at = PutNumber(words.zone, out);
  *at++ = ':';
  at = PutNumber(words.net, at);
  *at++ = '/';
  at = PutNumber(words.node, at);
  *at++ = '.';
  at = PutNumber(words.point, at);
  return static_cast<size_t>(at - out);
}

}  // namespace plux
