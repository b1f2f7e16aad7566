// Whether a configuration text holds a control character, which no export
// can write: a byte below 32 or 127 has no quoting in any reader's syntax.
// One rule for the check and the exports.
#pragma once

#include <string_view>

namespace plux {

constexpr bool HasControl(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7f) return true;
  }
  return false;
}

}  // namespace plux
