#include "json/json_writer.h"

#include <charconv>
#include <cstdlib>

#include "platform/cp437.h"

namespace plux {
namespace {

// The escape of an ASCII byte that cannot stand in a JSON string as itself:
// the short forms JSON has, else \u00XX in lower-case hexadecimal.
void AppendEscape(BufferedWriter& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out.Append("\\\"");
      return;
    case '\\':
      out.Append("\\\\");
      return;
    case '\b':
      out.Append("\\b");
      return;
    case '\f':
      out.Append("\\f");
      return;
    case '\n':
      out.Append("\\n");
      return;
    case '\r':
      out.Append("\\r");
      return;
    case '\t':
      out.Append("\\t");
      return;
    default:
      break;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const char escape[] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 15]};
  out.Append(std::string_view(escape, sizeof escape));
}

// Printable ASCII that a JSON string holds as it is.
constexpr bool IsPlain(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\';
}

}  // namespace

void AppendJsonString(BufferedWriter& out, std::string_view text) {
  out.Append('"');
  size_t plain_from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    if (IsPlain(byte)) continue;
    out.Append(text.substr(plain_from, i - plain_from));
    plain_from = i + 1;
    if (byte >= 0x80) {
      // The upper half of the PC character set is the same on screen and in
      // the standard code page table.
      out.Append(Cp437Glyph(byte));
    } else {
      AppendEscape(out, byte);
    }
  }
  out.Append(text.substr(plain_from));
  out.Append('"');
}

void JsonWriter::NewLine() {
  out_.Append('\n');
  for (int i = 0; i < depth_; ++i) out_.Append("  ");
}

void JsonWriter::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (depth_ == 0) return;
  if (has_members_[depth_]) out_.Append(',');
  has_members_[depth_] = true;
  NewLine();
}

void JsonWriter::Open(char bracket) {
  BeforeValue();
  // The exporter's nesting is fixed and shallow; deeper is a program error.
  if (depth_ == kMaxDepth) std::abort();
  out_.Append(bracket);
  ++depth_;
  has_members_[depth_] = false;
}

void JsonWriter::Close(char bracket) {
  const bool had_members = has_members_[depth_];
  --depth_;
  if (had_members) NewLine();
  out_.Append(bracket);
}

void JsonWriter::Key(std::string_view key) {
  BeforeValue();
  AppendJsonString(out_, key);
  out_.Append(": ");
  after_key_ = true;
}

void JsonWriter::String(std::string_view cp437_text) {
  BeforeValue();
  AppendJsonString(out_, cp437_text);
}

void JsonWriter::Number(int64_t value) {
  BeforeValue();
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.Append(std::string_view(digits, static_cast<size_t>(end - digits)));
}

void JsonWriter::Null() {
  BeforeValue();
  out_.Append("null");
}

void JsonWriter::Address(const NodeAddress& address) {
  BeforeValue();
  // Digits, '-', ':', '/' and '.' only: nothing to escape.
  if (out_.free_size() < kAddressBufferSize + 2) out_.Flush();
  char* at = out_.free_space();
  at[0] = '"';
  const size_t length = FormatAddressTo(address, at + 1);
  at[1 + length] = '"';
  out_.Commit(length + 2);
}

}  // namespace plux
