/*
 * Cuts a field at its first NUL, whether in memory or freshly read.
 */
#include "config/read_field.h"

namespace plux {

std::string_view ApplyNulRule(std::string_view bytes) {
  if (bytes.size() <= 2) return bytes;
  // Without a NUL, find gives npos and the whole field stays.
  return bytes.substr(0, bytes.find('\0'));
}

std::string_view ReadField(ConfigFile& file, uint64_t offset, size_t length, char* buffer) {
  file.Read(offset, length, buffer);
  return ApplyNulRule(std::string_view(buffer, length));
}

}  // namespace plux
