#include "config/node_address.h"

#include <array>
#include <cstring>

#include "config/word16.h"

namespace plux {

namespace {

constexpr std::array<NumberText, kNumberTextCount> MakeNumberTexts() {
  std::array<NumberText, kNumberTextCount> table{};
  for (unsigned n = 0; n < table.size(); ++n) {
    char reversed[5];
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

// Writes `value` in plain signed decimal at `out`; returns the end.
char* PutNumber(int value, char* out) {
  if (value == -32768) {
    std::memcpy(out, "-32768", 6);
    return out + 6;
  }
  if (value < 0) {
    *out++ = '-';
    value = -value;
  }
  const NumberText& text = kNumberTexts[static_cast<unsigned>(value)];
  std::memcpy(out, text.digits, text.length);
  return out + text.length;
}

}  // namespace

constinit const std::array<NumberText, kNumberTextCount> kNumberTexts = MakeNumberTexts();

void AppendAddress(const NodeAddress& address, std::string& out) {
  out += AddressText(address).view();
}

size_t FormatSignedAddressTo(NodeAddress words, char* out) {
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
