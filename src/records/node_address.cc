#include "records/node_address.h"

#include <array>
#include <cstring>

#include "records/word16.h"

namespace plux {

NodeAddress DecodeAddress(const char* bytes) {
  return NodeAddress{DecodeWord(bytes), DecodeWord(bytes + 2), DecodeWord(bytes + 4),
                     DecodeWord(bytes + 6)};
}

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
  const SmallNumber& small = kSmallNumbers[magnitude];
  std::memcpy(out, small.digits, 4);  // the buffer has room past the text for this
  return out + small.length;
}

}  // namespace

size_t FormatAddressTo(const NodeAddress& address, char* out) {
  char* at = PutNumber(address.zone, out);
  *at++ = ':';
  at = PutNumber(address.net, at);
  *at++ = '/';
  at = PutNumber(address.node, at);
  *at++ = '.';
  at = PutNumber(address.point, at);
  return static_cast<size_t>(at - out);
}

std::string FormatAddress(const NodeAddress& address) {
  char text[kAddressBufferSize];
  return std::string(text, FormatAddressTo(address, text));
}

}  // namespace plux
