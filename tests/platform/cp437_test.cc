/*
 * Checks the code page 437 glyph table twice: chosen codes against exact UTF-8 text, then all 256
 * codes for raw control bytes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace plux {
namespace {

TEST(Cp437Test, ShowsPcGlyphs) {
  const struct {
    unsigned char code;
    const char* glyph;
  } cases[] = {
      {0x00, " "},      {0x01, "\u263A"}, {0x1B, "\u2190"}, {0x7F, "\u2302"},
      {'A', "A"},       {'~', "~"},       {0x82, "\u00E9"}, {0x9A, "\u00DC"},
      {0xB0, "\u2591"}, {0xDB, "\u2588"}, {0xE1, "\u00DF"}, {0xFF, "\u00A0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437Glyph(c.code), c.glyph) << "code " << int(c.code);
}

TEST(Cp437Test, NoGlyphContainsAControlByte) {
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = Cp437Glyph(static_cast<unsigned char>(code));
    // An empty glyph would pass the byte loop below unchecked.
    ASSERT_FALSE(glyph.empty()) << code;
    for (unsigned char byte : glyph) {
      // Multi-byte UTF-8 uses only bytes from 0x80 up, so code 0x1B passes as E2 86 90.
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "code " << code << " has byte " << int(byte);
    }
  }
}

}  // namespace
}  // namespace plux
