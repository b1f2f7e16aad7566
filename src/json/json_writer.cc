#include "json/json_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/cp437.h"

namespace plux {
namespace {

// What a text byte needs in a JSON string.
enum class ByteKind : unsigned char {
  kPlain,   // printable ASCII, as it is
  kEscape,  // '"', '\', controls 0-31 and 127: a backslash escape
  kHigh,    // 128 to 255: a code page 437 character, or UTF-8 as it is
};

constexpr std::array<ByteKind, 256> kByteKinds = [] {
  std::array<ByteKind, 256> kinds{};
  for (int byte = 0; byte < 256; ++byte) {
    kinds[byte] = byte >= 0x80                                                 ? ByteKind::kHigh
                  : byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\' ? ByteKind::kEscape
                                                                               : ByteKind::kPlain;
  }
  return kinds;
}();

// The most bytes one text byte becomes: "\u00XX".
constexpr size_t kMaxExpansion = 6;

// Writes the escape of an ASCII byte that cannot stand in a JSON string as
// itself at `at`: the short forms JSON has, else \u00XX in lower-case
// hexadecimal. Returns the end.
char* PutEscape(char* at, unsigned char byte) {
  char short_form = 0;
  switch (byte) {
    case '"':
      short_form = '"';
      break;
    case '\\':
      short_form = '\\';
      break;
    case '\b':
      short_form = 'b';
      break;
    case '\f':
      short_form = 'f';
      break;
    case '\n':
      short_form = 'n';
      break;
    case '\r':
      short_form = 'r';
      break;
    case '\t':
      short_form = 't';
      break;
    default:
      break;
  }
  *at++ = '\\';
  if (short_form != 0) {
    *at++ = short_form;
    return at;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  *at++ = 'u';
  *at++ = '0';
  *at++ = '0';
  *at++ = kHex[byte >> 4];
  *at++ = kHex[byte & 15];
  return at;
}

// The JSON string of `text` at `at`, which has room for it (kMaxExpansion
// bytes a text byte, and the quotes); bytes from 128 are decoded from code
// page 437 when `cp437`, else copied. Returns the end.
// Whether any of the 8 bytes of `word` needs more than a copy: below 0x20,
// '"', '\', 0x7f, or (when `high` is set) 0x80 and above.
constexpr bool NeedsWork(uint64_t word, bool high) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kTops = 0x8080808080808080u;
  const auto has_zero = [](uint64_t v) { return (v - kOnes) & ~v & kTops; };
  const uint64_t below_space = (word - kOnes * 0x20) & ~word & kTops;
  const uint64_t specials = has_zero(word ^ (kOnes * '"')) | has_zero(word ^ (kOnes * '\\')) |
                            has_zero(word ^ (kOnes * 0x7f));
  return (below_space | specials | (high ? word & kTops : 0)) != 0;
}

char* PutString(char* at, std::string_view text, bool cp437) {
  *at++ = '"';
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next != end) {
    // Eight plain bytes at a time, then the one byte that stopped them.
    while (end - next >= 8) {
      uint64_t word;
      std::memcpy(&word, next, 8);
      if (NeedsWork(word, cp437)) break;
      std::memcpy(at, &word, 8);
      at += 8;
      next += 8;
    }
    if (next == end) break;
    const char c = *next++;
    const unsigned char byte = static_cast<unsigned char>(c);
    switch (kByteKinds[byte]) {
      case ByteKind::kPlain:
        *at++ = c;
        break;
      case ByteKind::kEscape:
        at = PutEscape(at, byte);
        break;
      case ByteKind::kHigh:
        if (cp437) {
          // The upper half of the PC character set is the same on screen and
          // in the standard code page table.
          const std::string_view glyph = Cp437Glyph(byte);
          std::memcpy(at, glyph.data(), glyph.size());
          at += glyph.size();
        } else {
          *at++ = c;
        }
        break;
    }
  }
  *at++ = '"';
  return at;
}

// Texts are short; one longer than this goes into the buffer in pieces.
constexpr size_t kPiece = BufferedWriter::kBlockSize / (2 * kMaxExpansion);

void AppendString(BufferedWriter& out, std::string_view text, bool cp437) {
  if (text.size() > kPiece) {
    out.Append('"');
    for (size_t from = 0; from < text.size(); from += kPiece) {
      const std::string_view piece = text.substr(from, kPiece);
      if (out.free_size() < kMaxExpansion * piece.size() + 2) out.Flush();
      char* start = out.free_space();
      char* end = PutString(start, piece, cp437);
      // Only the quotes of the whole text are kept.
      std::memmove(start, start + 1, static_cast<size_t>(end - start) - 2);
      out.Commit(static_cast<size_t>(end - start) - 2);
    }
    out.Append('"');
    return;
  }
  if (out.free_size() < kMaxExpansion * text.size() + 2) out.Flush();
  char* start = out.free_space();
  out.Commit(static_cast<size_t>(PutString(start, text, cp437) - start));
}

}  // namespace

void AppendJsonString(BufferedWriter& out, std::string_view text) { AppendString(out, text, true); }

void AppendJsonUtf8String(BufferedWriter& out, std::string_view text) {
  AppendString(out, text, false);
}

void JsonWriter::Text(std::string_view text, bool cp437) {
  if (text.size() <= kPiece) {
    char* at = StartValue(kMaxExpansion * text.size() + 2);
    Finish(PutString(at, text, cp437));
    return;
  }
  Finish(StartValue(0));
  AppendString(out_, text, cp437);
}

void JsonWriter::Number(int64_t value) {
  char* at = StartValue(24);
  Finish(std::to_chars(at, at + 24, value).ptr);
}

void JsonWriter::Address(const NodeAddress& address) {
  // Digits, '-', ':', '/' and '.' only: nothing to escape. FormatAddressTo
  // may use its whole buffer.
  char* at = StartValue(kAddressBufferSize + 2);
  *at++ = '"';
  at += FormatAddressTo(address, at);
  *at++ = '"';
  Finish(at);
}

}  // namespace plux
