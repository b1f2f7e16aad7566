#include "export/export_text.h"

#include "config/password.h"
#include "config/read_field.h"

namespace plux {

bool HasControl(std::string_view bytes) {
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code == 0x7f) return true;
  }
  return false;
}

std::string_view Utf8Prefix(std::string_view text, size_t size) {
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xc0) == 0x80) --size;
  return text.substr(0, size);
}

std::string_view StoredPassword(std::string_view field) {
  return PasswordIsSet(field) ? ApplyNulRule(field) : std::string_view();
}

}  // namespace plux
