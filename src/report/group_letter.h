// The one-letter group of an echo area or an uplink: a group number g shows as
// the character with code 65 + g (0 is A, 25 is Z, 26 is "["). Numbers from
// 191 on have no such character and show as nothing.
#pragma once

#include <string>

namespace plux {

inline std::string GroupLetter(unsigned char group) {
  const int code = 65 + group;
  if (code > 255) return std::string();
  return std::string(1, static_cast<char>(code));
}

}  // namespace plux
