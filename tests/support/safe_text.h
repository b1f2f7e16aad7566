// What may reach a terminal from a line plux writes outside the screen (the
// line naming a failed file, the echo of an option): valid UTF-8 without a
// control character, decoded here independently of the code that makes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plux::testing {

// Whether `text` is valid UTF-8 (shortest forms, no surrogates, nothing above
// U+10FFFF) holding no C0 control, DEL or C1 control.
inline bool IsSafeText(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80       ? 1
                          : lead >> 5 == 6  ? 2
                          : lead >> 4 == 14 ? 3
                          : lead >> 3 == 30 ? 4
                                            : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (next >> 6 != 2) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    if (code < 32 || (code >= 127 && code < 160)) return false;
    i += length;
  }
  return true;
}

}  // namespace plux::testing
