// When a stored password counts as set: the check's "no password" findings
// and --redact both ask here, so that a password the check calls missing is
// shown as missing in a redacted output too.
#pragma once

#include <string_view>

#include "config/read_field.h"

namespace plux {

// False for a password that is empty, or blanks only, up to its first NUL.
inline bool PasswordIsSet(std::string_view stored) {
  return ApplyNulRule(stored).find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace plux
