// Builds configuration files for tests from readable values in the fields of
// the record layouts: texts, bytes, 16-bit words and node addresses such as
// "2:250/123.0".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/layout.h"

namespace plux::testing {

// The bytes of one configuration file (or one record of it), zero-filled.
class ConfigBytes {
 public:
  explicit ConfigBytes(size_t size = 0) : bytes_(size, '\0') {}

  // Writes the bytes of `text` at `offset`, growing the file as needed.
  ConfigBytes& Text(size_t offset, std::string_view text);
  // Writes `text` into `field`; the text must fit. The rest stays as it is.
  ConfigBytes& Text(Field field, std::string_view text);
  ConfigBytes& Byte(size_t offset, unsigned char value);
  // A 16-bit little-endian word; values above 32767 are stored as unsigned.
  ConfigBytes& Word(size_t offset, int value);
  // "zone:net/node.point" as four words.
  ConfigBytes& Address(size_t offset, std::string_view address);
  // The same, into a field of a record layout (a byte, a word or an address
  // field: 1 or 2, 2 and 8 bytes long).
  ConfigBytes& Byte(Field field, unsigned char value);
  ConfigBytes& Word(Field field, int value);
  ConfigBytes& Address(Field field, std::string_view address);
  ConfigBytes& Append(const ConfigBytes& more);
  ConfigBytes& Resize(size_t size);

  const std::string& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }

  void WriteTo(const std::filesystem::path& path) const;

 private:
  std::string bytes_;
};

// An echos.dat of `areas` records, each linked to 100 nodes: a report far
// larger than a pipe or a terminal holds.
ConfigBytes ManyEchoAreas(int areas);

}  // namespace plux::testing
