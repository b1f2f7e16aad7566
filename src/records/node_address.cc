#include "records/node_address.h"

#include <charconv>

#include "records/word16.h"

namespace plux {

NodeAddress DecodeAddress(const char* bytes) {
  return NodeAddress{DecodeWord(bytes), DecodeWord(bytes + 2), DecodeWord(bytes + 4),
                     DecodeWord(bytes + 6)};
}

std::string FormatAddress(const NodeAddress& address) {
  std::string text;
  text.reserve(27);
  const auto append = [&text](int16_t value) {
    char digits[8];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  append(address.zone);
  text += ':';
  append(address.net);
  text += '/';
  append(address.node);
  text += '.';
  append(address.point);
  return text;
}

}  // namespace plux
