#include "config/node_address.h"

#include <array>
#include <cstring>

#include "config/word16.h"

namespace plux {

namespace {

// The decimal text of every number from 0 to 9999, made at compile time:
// addresses are formatted by the million, and nearly all their words are small.
struct SmallNumber {
  char digits[7];  // four used; eight bytes to an entry keep the lookup a shift
  unsigned char length;
};

constexpr std::array<SmallNumber, 10000> kSmallNumbers = [] {
  std::array<SmallNumber, 10000> table{};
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
}();

// Writes a number from 0 to 9999 at `out`; returns the end. Four bytes are
// stored whatever its length: the buffer has room past the text for them.
inline char* PutSmall(unsigned number, char* out) {
  const SmallNumber& small = kSmallNumbers[number];
  std::memcpy(out, small.digits, 4);
  return out + small.length;
}

// Whether all four words are 0 to 9999 (a negative word is far above that
// when taken as unsigned): one test for the four, not a branch for each.
inline bool AllSmall(const NodeAddress& words) {
  const auto small = [](int16_t word) {
    return unsigned{static_cast<uint16_t>(word) < kSmallNumbers.size()};
  };
  return (small(words.zone) & small(words.net) & small(words.node) & small(words.point)) != 0;
}

// Writes `value` in plain signed decimal at `out`; returns the end.
inline char* PutNumber(int value, char* out) {
  unsigned magnitude = static_cast<unsigned>(value);
  if (value < 0) {
    *out++ = '-';
    magnitude = 0u - magnitude;
  }
  if (magnitude >= 10000) {  // 10000 to 32768: a leading digit, then four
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

size_t FormatAddressTo(const NodeAddress& address, char* out) {
  // A copy, so that the stores into `out` (which may alias anything) do not
  // force the words to be read again after each one.
  const NodeAddress words = address;
  if (AllSmall(words)) {
    // Nearly every address: no signs and no fifth digits to look for.
    char* at = PutSmall(static_cast<unsigned>(words.zone), out);
    *at++ = ':';
    at = PutSmall(static_cast<unsigned>(words.net), at);
    *at++ = '/';
    at = PutSmall(static_cast<unsigned>(words.node), at);
    *at++ = '.';
    at = PutSmall(static_cast<unsigned>(words.point), at);
    return static_cast<size_t>(at - out);
  }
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
