#include "export/export_text.h"

#include <charconv>

#include "config/read_field.h"
#include "platform/cp437.h"

namespace plux {

void AppendNumber(int64_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void AppendAddress(const NodeAddress& address, std::string& out) {
  char text[kAddressBufferSize];
  out.append(text, FormatAddressTo(address, text));
}

bool HasControl(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7f) return true;
  }
  return false;
}

bool IsPrintableAscii(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code > 0x7e) return false;
  }
  return true;
}

void AppendShown(std::string_view bytes, std::string& out) {
  for (const char byte : bytes) out += Cp437Glyph(static_cast<unsigned char>(byte));
}

std::string Shown(std::string_view bytes) {
  std::string text;
  AppendShown(bytes, text);
  return text;
}

namespace {

// The length of the clean UTF-8 sequence at the start of `bytes` (1 to 4),
// or 0 when it is invalid or a control character.
size_t CleanSequenceLength(std::string_view bytes) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7f ? 1 : 0;
  size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
    code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (bytes.size() < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0u) != 0x80u) return 0;
    code = code << 6 | (byte(i) & 0x3fu);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < smallest[length] || code > 0x10ffff) return 0;  // overlong or too large
  if (code >= 0xd800 && code <= 0xdfff) return 0;            // a surrogate
  if (code >= 0x80 && code <= 0x9f) return 0;                // a C1 control
  return length;
}

}  // namespace

bool IsCleanUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t length = CleanSequenceLength(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

void AppendCleanUtf8(std::string_view bytes, std::string& out) {
  while (!bytes.empty()) {
    const size_t length = CleanSequenceLength(bytes);
    if (length == 0) {
      out += '?';
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    }
  }
}

void AppendQuoted(std::string_view utf8, std::string& out) {
  out += '"';
  for (const char c : utf8) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

std::string_view StoredPassword(std::string_view field) {
  const std::string_view password = ApplyNulRule(field);
  return password.find_first_not_of(' ') == std::string_view::npos ? std::string_view() : password;
}

}  // namespace plux
