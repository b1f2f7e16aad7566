/*
 * PC text is handled byte by byte: runs of printable ASCII are copied whole and each other byte is
 * looked up with Cp437Glyph. Linux text is consumed from the front: Utf8SequenceLength decides
 * whether a whole sequence can be kept or a single byte is replaced, so a bad byte costs only
 * itself and decoding resumes at the next one. No state is kept between calls.
 */
#include "platform/shown_text.h"

#include "platform/cp437.h"

namespace plux {
namespace {

bool IsPrintableAscii(unsigned char byte) { return byte >= 32 && byte < 127; }

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string ShownAsPcText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  AppendShownAsPcText(bytes, shown);
  return shown;
}

void AppendShownAsPcText(std::string_view bytes, std::string& out) {
  // Runs of printable ASCII go over whole: texts of the configuration are
  // mostly that.
  size_t run = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(bytes[i]);
    if (IsPrintableAscii(byte)) continue;
    // For "AB", 0x01, "C" this appends "AB", then the glyph, and run becomes 3; the append after
    // the loop adds "C".
    out.append(bytes.substr(run, i - run));
    out += Cp437Glyph(byte);
    run = i + 1;
  }
  out.append(bytes.substr(run));
}

size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  // The range the second byte must lie in keeps out overlong forms,
  // surrogates and code points above U+10FFFF.
  size_t length;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 9F BF would spell U+07FF, which fits in two bytes, so after E0 the second byte must be at
    // least A0.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Checked before the bytes after the lead are read; a sequence cut short by the end of the text
  // counts as invalid.
  if (text.size() < length) return 0;
  const unsigned char second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return 0;
  }
  return length;
}

std::string ShownAsLinuxText(std::string_view bytes) {
  std::string shown;
  shown.reserve(bytes.size());
  while (!bytes.empty()) {
    const unsigned char byte = static_cast<unsigned char>(bytes[0]);
    const size_t length = Utf8SequenceLength(bytes);
    // A C1 control is the two bytes C2 80 to C2 9F.
    const bool c1_control =
        length == 2 && byte == 0xC2 && static_cast<unsigned char>(bytes[1]) <= 0x9F;
    // C2 85 is valid but a C1 control, so C2 falls through to its glyph; 85 then stands alone, is
    // no valid start, and gets its own.
    if (length > 1 && !c1_control) {
      shown.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
      continue;
    }
    if (IsPrintableAscii(byte)) {
      shown += static_cast<char>(byte);
    } else {
      shown += Cp437Glyph(byte);
    }
    bytes.remove_prefix(1);
  }
  return shown;
}

std::string LinuxTextAsUtf8(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const size_t length = Utf8SequenceLength(bytes);
    if (length > 0) {
      text.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
    } else {
      text += Cp437Glyph(static_cast<unsigned char>(bytes[0]));
      bytes.remove_prefix(1);
    }
  }
  return text;
}

}  // namespace plux
