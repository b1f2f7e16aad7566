// Whether a stored password can be given to a reader as the value it is. A
// password travels as the PC's bytes (in packet headers, Areafix subjects and
// session handshakes), so a byte outside printable ASCII can be carried by no
// export; a reader's own syntax may forbid more (PasswordLimits in
// reader_limits.h). One rule for the check and the exports.
#pragma once

#include <cstddef>
#include <string_view>

namespace plux {

enum class PasswordBytesFault {
  kNone,
  kOutsidePrintableAscii,  // a control byte or a byte above 126
  kSeparator,              // a byte the reader takes as a separator (binkd's comma)
  kLeadingDash,            // a "-" first, which the reader takes as an option or none
  kTooLong,                // longer than the reader keeps
};

// What a reader's syntax allows in a password.
struct PasswordLimits {
  size_t bytes = 0;             // the longest it keeps; 0 for no limit
  std::string_view separators;  // bytes it splits a password at
  bool leading_dash_is_option = false;
};

// `password` is stored (after the NUL rule) and not empty.
constexpr PasswordBytesFault PasswordFaultOf(std::string_view password,
                                             const PasswordLimits& limits = {}) {
  for (const char byte : password) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code > 0x7e) return PasswordBytesFault::kOutsidePrintableAscii;
  }
  if (password.find_first_of(limits.separators) != std::string_view::npos) {
    return PasswordBytesFault::kSeparator;
  }
  if (limits.leading_dash_is_option && password.starts_with('-')) {
    return PasswordBytesFault::kLeadingDash;
  }
  if (limits.bytes != 0 && password.size() > limits.bytes) return PasswordBytesFault::kTooLong;
  return PasswordBytesFault::kNone;
}

}  // namespace plux
