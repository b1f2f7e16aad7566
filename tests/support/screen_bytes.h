// What may reach a terminal from the screen: glyphs, line ends, backspaces
// and the screen's own escape sequences (ESC [ digits and ; then one of the
// letters it uses), nothing else below 32.
#pragma once

#include <string_view>

namespace plux::testing {

// The offset of the first byte that a terminal would take as a control the
// screen did not mean, or npos when there is none.
inline size_t FirstStrayControl(std::string_view out) {
  for (size_t i = 0; i < out.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1b) {
      if (i + 1 >= out.size() || out[i + 1] != '[') return i;
      size_t j = i + 2;
      while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';')) ++j;
      if (j >= out.size() || std::string_view("ABCDGHJm").find(out[j]) == std::string_view::npos) {
        return i;
      }
      i = j;
    } else if (byte < 32 && byte != '\n' && byte != '\b') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace plux::testing
