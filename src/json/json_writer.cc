#include "json/json_writer.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/cp437.h"
#include "platform/decimal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr size_t kMaxExpansion = JsonWriter::kMaxExpansion;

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

// The length of the run of bytes from `next` that are copied as they are:
// printable ASCII but '"' and '\\', and (unless `cp437`) bytes from 128. Looks
// at 16 bytes at a time where SSE2 is there, else at 8.
size_t PlainRun(const char* next, const char* end, bool cp437) {
  const char* const start = next;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i del = _mm_set1_epi8(0x7f);
  const __m128i last_control = _mm_set1_epi8(0x1f);
  while (end - next >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, last_control), v);
    const __m128i special =
        _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi8(v, quote)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, del)));
    int mask = _mm_movemask_epi8(special);
    if (cp437) mask |= _mm_movemask_epi8(v);  // the top bit of each byte
    if (mask != 0)
      return static_cast<size_t>(next - start) + std::countr_zero(static_cast<unsigned>(mask));
    next += 16;
  }
  if (next != end && end - start >= 16) {
    // The last bytes, as the end of the 16 bytes before `end`; those before
    // `next` have been looked at already.
    const int seen = static_cast<int>(16 - (end - next));
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, last_control), v);
    const __m128i special =
        _mm_or_si128(_mm_or_si128(control, _mm_cmpeq_epi8(v, quote)),
                     _mm_or_si128(_mm_cmpeq_epi8(v, backslash), _mm_cmpeq_epi8(v, del)));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (cp437) mask |= static_cast<unsigned>(_mm_movemask_epi8(v));
    mask >>= seen;
    if (mask != 0) return static_cast<size_t>(next - start) + std::countr_zero(mask);
    return static_cast<size_t>(end - start);
  }
#endif
  using namespace byte_scan;
  while (end - next >= 8) {
    uint64_t word;
    std::memcpy(&word, next, 8);
    const uint64_t specials =
        Below(word, 0x20) | Equal(word, '"') | Equal(word, '\\') | Equal(word, 0x7f);
    if ((specials | (cp437 ? High(word) : 0)) != 0) break;
    next += 8;
  }
  while (next != end &&
         (kByteKinds[static_cast<unsigned char>(*next)] == ByteKind::kPlain ||
          (!cp437 && kByteKinds[static_cast<unsigned char>(*next)] == ByteKind::kHigh))) {
    ++next;
  }
  return static_cast<size_t>(next - start);
}

// The JSON string of `text` at `at`, which has room for it (kMaxExpansion
// bytes a text byte, and the quotes); bytes from 128 are decoded from code
// page 437 when `cp437`, else copied. Returns the end.
char* PutString(char* at, std::string_view text, bool cp437) {
  *at++ = '"';
  const char* next = text.data();
  const char* const end = next + text.size();
  while (next != end) {
    // A run of bytes copied as they are, then the one byte that ended it.
    const size_t run = PlainRun(next, end, cp437);
    std::memcpy(at, next, run);
    at += run;
    next += run;
    if (next == end) break;
    const unsigned char byte = static_cast<unsigned char>(*next++);
    if (kByteKinds[byte] == ByteKind::kEscape) {
      at = PutEscape(at, byte);
    } else {
      // A byte from 128 in a code page 437 text: the upper half of the PC
      // character set is the same on screen and in the standard table.
      const std::string_view glyph = Cp437Glyph(byte);
      std::memcpy(at, glyph.data(), glyph.size());
      at += glyph.size();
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

char* JsonWriter::PutText(char* at, std::string_view text, bool cp437) {
  return PutString(at, text, cp437);
}

void JsonWriter::Number(int64_t value) {
  char* at = StartValue(kMaxDecimalLength);
  Finish(PutDecimal(value, at));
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

void JsonWriter::CharacterArray(std::string_view characters) {
  // The exporter's arrays are fixed and small; more is a program error.
  if (depth_ == kMaxDepth || characters.size() > kMaxCharacters) std::abort();
  char* at = StartValue(CharacterArrayRoom(characters.size()));
  Finish(PutCharacterArray(at, depth_ + 1, characters));
}

char* JsonWriter::PutCharacterArray(char* at, int depth, std::string_view characters) {
  // An element: its separator, its line and indentation, and the quoted
  // character.
  *at++ = '[';
  for (size_t i = 0; i < characters.size(); ++i) {
    *at = ',';
    at += i != 0;
    at = PutNewLine(at, depth);
    at[0] = '"';
    at[1] = characters[i];
    at[2] = '"';
    at += 3;
  }
  if (!characters.empty()) at = PutNewLine(at, depth - 1);
  *at++ = ']';
  return at;
}

void JsonWriter::AddressArray(std::span<const NodeAddress> addresses) {
  // The exporter's arrays are fixed and small; more is a program error.
  if (depth_ == kMaxDepth || addresses.size() > kMaxAddresses) std::abort();
  char* at = StartValue(AddressArrayRoom(addresses.size()));
  Finish(PutAddressArray(at, depth_ + 1, addresses));
}

char* JsonWriter::PutAddressArray(char* at, int depth, std::span<const NodeAddress> addresses) {
  // An element: its separator, its line and indentation, and the quoted
  // address, for which FormatAddressTo may use its whole buffer.
  *at++ = '[';
  bool any = false;
  for (const NodeAddress& address : addresses) {
    if (AddressKey(address) == 0) continue;
    *at = ',';
    at += any;
    any = true;
    at = PutNewLine(at, depth);
    *at++ = '"';
    at += FormatAddressTo(address, at);
    *at++ = '"';
  }
  if (any) at = PutNewLine(at, depth - 1);
  *at++ = ']';
  return at;
}

}  // namespace plux
