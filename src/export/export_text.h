// Configuration texts and addresses as the export formats write them: texts
// decoded from the PC character set into UTF-8, a check for what a format
// cannot take, quoting with backslash escapes, and comment text that shows
// every byte as the PC shows it, so no control byte reaches the output.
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

// The address as one number, for indexes.
constexpr uint64_t AddressKey(const NodeAddress& address) {
  return static_cast<uint64_t>(static_cast<uint16_t>(address.zone)) << 48 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.net)) << 32 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.node)) << 16 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.point));
}

// Appends `number` in plain decimal.
void AppendNumber(int64_t number, std::string& out);

// Appends zone:net/node.point.
void AppendAddress(const NodeAddress& address, std::string& out);

// Whether `bytes` holds a control byte (0 to 31, or 127), which no format can
// quote.
bool HasControl(std::string_view bytes);

// Whether every byte of `bytes` is printable ASCII (32 to 126): what tags and
// passwords, which travel as bytes in mail packets, must be.
bool IsPrintableAscii(std::string_view bytes);

// Appends configuration bytes as UTF-8, each byte as the PC shows it: ASCII
// as it is, 128 to 255 as their code page 437 characters, and a control byte
// as its glyph, so that none reaches the output raw (a comment may show one;
// a value with one is refused before this).
void AppendShown(std::string_view bytes, std::string& out);
std::string Shown(std::string_view bytes);

// Whether `bytes` is valid UTF-8 without control characters (C0, DEL, C1):
// what a Linux path must be to be written as it is.
bool IsCleanUtf8(std::string_view bytes);

// Appends `bytes` with each byte of an invalid or control sequence shown as
// '?': a Linux name (such as the current directory) in a comment.
void AppendCleanUtf8(std::string_view bytes, std::string& out);

// Appends `utf8` between double quotes, with a backslash before each quote
// and backslash: the quoting binkd and CrashMail read.
void AppendQuoted(std::string_view utf8, std::string& out);

// A password as stored, after the NUL rule; empty when only blanks are left,
// which is no password.
std::string_view StoredPassword(std::string_view field);

}  // namespace plux
