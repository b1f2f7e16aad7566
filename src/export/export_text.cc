/*
 * Tests configuration bytes and quotes them for the export formats, decoding before escaping, so
 * that the backslashes go into the text as it will be shown.
 */
#include "export/export_text.h"

#include "config/password.h"
#include "config/read_field.h"
#include "platform/shown_text.h"

namespace plux {

bool HasControl(std::string_view bytes) {
  for (const char byte : bytes) {
    // Where char is signed, a byte from 0x80 up would be negative without this cast and count as a
    // control.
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

bool IsPlainLinuxText(std::string_view bytes) { return ShownAsLinuxText(bytes) == bytes; }

void AppendQuoted(std::string_view utf8, std::string& out) {
  out += '"';
  size_t run = 0;  // the start of the text not yet appended
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '"' && utf8[i] != '\\') continue;
    out.append(utf8.substr(run, i - run));
    out += '\\';
    // The run restarts at the quote or backslash itself, so the next append writes it after its
    // escape: a"b becomes "a\"b".
    run = i;
  }
  out.append(utf8.substr(run));
  out += '"';
}

void AppendQuotedPcText(std::string_view bytes, std::string& out) {
  if (IsPrintableAscii(bytes)) {
    AppendQuoted(bytes, out);  // most texts: nothing to decode
  } else {
    AppendQuoted(ShownAsPcText(bytes), out);
  }
}

std::string_view StoredPassword(std::string_view field) {
  return PasswordIsSet(field) ? ApplyNulRule(field) : std::string_view();
}

}  // namespace plux
