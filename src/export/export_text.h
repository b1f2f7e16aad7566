// Configuration texts and addresses as the export formats write them: what a
// format cannot take (an address no FidoNet program reads, a control byte, a
// byte outside ASCII where packets carry bytes), quoting with backslash
// escapes, and stored passwords. Texts themselves are written as the PC shows
// them (ShownAsPcText), so no control byte reaches the output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/node_address.h"

namespace plux {

// An address a FidoNet program can read: zone 1 or more, every other word
// 0 or more. The all-zero address (an unset entry) and negative words fail.
constexpr bool IsWritableAddress(const NodeAddress& address) {
  return address.zone >= 1 && address.net >= 0 && address.node >= 0 && address.point >= 0;
}

// Whether `bytes` holds a control byte (0 to 31, or 127), which no format can
// quote.
bool HasControl(std::string_view bytes);

// Whether every byte of `bytes` is printable ASCII (32 to 126): what tags and
// passwords, which travel as bytes in mail packets, must be.
bool IsPrintableAscii(std::string_view bytes);

// Whether `bytes` is Linux text that shows as it is (ShownAsLinuxText leaves
// it unchanged): valid UTF-8 without control characters, what a Linux path
// must be to be written into a configuration as it is.
bool IsPlainLinuxText(std::string_view bytes);

// Appends `utf8` between double quotes, with a backslash before each quote
// and backslash: the quoting binkd and CrashMail read.
void AppendQuoted(std::string_view utf8, std::string& out);

// Configuration bytes (without a control byte) as the PC shows them, quoted
// as AppendQuoted quotes.
void AppendQuotedPcText(std::string_view bytes, std::string& out);

// A password as stored, after the NUL rule; empty when only blanks are left,
// which is no password.
std::string_view StoredPassword(std::string_view field);

}  // namespace plux
