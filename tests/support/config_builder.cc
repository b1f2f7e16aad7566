/*
 * Assembles the bytes of configuration records for tests. The setters end in Text at an offset,
 * which grows the buffer, while the Field overloads first check the length of the field and then
 * pass its offset on. Setters return the object, so calls chain, and later writes overwrite
 * earlier ones. WriteTo puts the result on disk.
 */
#include "support/config_builder.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

#include "config/echo_area.h"
#include "config/node_address.h"

namespace plux::testing {

// Growing first keeps `offset` within the string, which replace requires, even when `text` is
// empty. Bytes in a gap become zero.
ConfigBytes& ConfigBytes::Text(size_t offset, std::string_view text) {
  if (bytes_.size() < offset + text.size()) bytes_.resize(offset + text.size(), '\0');
  bytes_.replace(offset, text.size(), text);
  return *this;
}

ConfigBytes& ConfigBytes::Text(Field field, std::string_view text) {
  if (text.size() > field.length) throw std::invalid_argument("text longer than its field");
  return Text(field.offset, text);
}

ConfigBytes& ConfigBytes::Byte(size_t offset, unsigned char value) {
  return Text(offset, std::string(1, static_cast<char>(value)));
}

ConfigBytes& ConfigBytes::Word(size_t offset, int value) {
  // The cast wraps modulo 65536, so -1 is stored as FF FF; 300 (0x012C) is stored as 2C 01.
  const auto word = static_cast<uint16_t>(value);
  const char bytes[2] = {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
  return Text(offset, std::string_view(bytes, 2));
}

ConfigBytes& ConfigBytes::Address(size_t offset, std::string_view address) {
  int parts[4] = {0, 0, 0, 0};
  const char separators[4] = {':', '/', '.', '\0'};
  const char* at = address.data();
  const char* end = address.data() + address.size();
  // Each number must end exactly at its separator and the last at the end of the text, so
  // "2:250/123" without a point throws. Nothing is written until all four have parsed.
  // "2:250/123.0" becomes the words 2, 250, 123 and 0.
  for (int i = 0; i < 4; ++i) {
    const auto [next, error] = std::from_chars(at, end, parts[i]);
    const bool separator_ok = i == 3 ? next == end : (next < end && *next == separators[i]);
    if (error != std::errc() || !separator_ok) throw std::invalid_argument("bad address");
    at = next + 1;
  }
  for (int i = 0; i < 4; ++i) Word(offset + 2 * i, parts[i]);
  return *this;
}

ConfigBytes& ConfigBytes::Byte(Field field, unsigned char value) {
  // In a field of two bytes the first is set and the second keeps its value.
  if (field.length == 0 || field.length > 2) throw std::invalid_argument("not a byte field");
  return Byte(field.offset, value);
}

ConfigBytes& ConfigBytes::Word(Field field, int value) {
  if (field.length != 2) throw std::invalid_argument("not a word field");
  return Word(field.offset, value);
}

ConfigBytes& ConfigBytes::Address(Field field, std::string_view address) {
  if (field.length != kNodeAddressSize) throw std::invalid_argument("not an address field");
  return Address(field.offset, address);
}

// Offsets in later calls still count from the start of the whole buffer, not from the appended
// record.
ConfigBytes& ConfigBytes::Append(const ConfigBytes& more) {
  bytes_ += more.bytes_;
  return *this;
}

ConfigBytes& ConfigBytes::Resize(size_t size) {
  bytes_.resize(size, '\0');
  return *this;
}

void ConfigBytes::WriteTo(const std::filesystem::path& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
  // The stream keeps an earlier failure, so this one check also catches a failed open or write.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

ConfigBytes ManyEchoAreas(int areas) {
  using namespace echo_record;
  // One record is filled and then repeated, so the areas are identical; slot k holds node k + 1,
  // from 2:250/1.0 on.
  ConfigBytes record(kSize);
  record.Word(kNodeCount, kSlotCount).Text(kEchoName, "AREA");
  for (size_t k = 0; k < kSlotCount; ++k)
    record.Address(NodeSlot(k), "2:250/" + std::to_string(k + 1) + ".0");
  ConfigBytes echos;
  for (int n = 0; n < areas; ++n) echos.Append(record);
  return echos;
}

}  // namespace plux::testing
