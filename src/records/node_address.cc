#include "records/node_address.h"

#include <charconv>

#include "records/word16.h"

namespace plux {

NodeAddress DecodeAddress(const char* bytes) {
  return NodeAddress{DecodeWord(bytes), DecodeWord(bytes + 2), DecodeWord(bytes + 4),
                     DecodeWord(bytes + 6)};
}

std::string FormatAddress(const NodeAddress& address) {
  char text[32];
  char* end = text + sizeof text;
  char* at = text;
  const auto put = [&](int16_t value, char separator) {
    at = std::to_chars(at, end, value).ptr;
    if (separator != '\0') *at++ = separator;
  };
  put(address.zone, ':');
  put(address.net, '/');
  put(address.node, '.');
  put(address.point, '\0');
  return std::string(text, at);
}

}  // namespace plux
