/*
 * Reads a fixed-length field and cuts it at its first NUL, except that two bytes or fewer are kept
 * whole.
 */
#include "records/read_field.h"

namespace plux {

std::string_view ApplyNulRule(std::string_view bytes) {
  if (bytes.size() <= 2) return bytes;
  // Without a NUL, find gives npos and substr keeps the whole field.
  return bytes.substr(0, bytes.find('\0'));
}

std::string ReadField(ConfigFile& file, uint64_t offset, size_t length) {
  std::string buffer(length, '\0');
  file.Read(offset, length, buffer.data());
  buffer.resize(ApplyNulRule(buffer).size());
  return buffer;
}

}  // namespace plux
