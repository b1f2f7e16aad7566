// When a stored password counts as set, and what it then is: the check's
// "no password" findings, --redact and the exports all ask here, so that a
// password the check calls missing is shown as missing everywhere.
#pragma once

#include <string_view>

#include "config/read_field.h"

namespace plux {

// False for a password that is empty, or blanks only, up to its first NUL.
inline bool PasswordIsSet(std::string_view stored) {
  return ApplyNulRule(stored).find_first_not_of(' ') != std::string_view::npos;
}

// A password as stored, after the NUL rule; empty when it is not set.
inline std::string_view StoredPassword(std::string_view field) {
  return PasswordIsSet(field) ? ApplyNulRule(field) : std::string_view();
}

}  // namespace plux
