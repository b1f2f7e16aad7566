#include "platform/shown_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/safe_text.h"

using namespace std::string_literals;

namespace plux {
namespace {

TEST(ShownTextTest, PcAndLinuxTextAlike) {
  const struct {
    std::string bytes;
    std::string as_pc;
    std::string as_linux;
  } cases[] = {
      {"C:\\FD\\OUT.TXT", "C:\\FD\\OUT.TXT", "C:\\FD\\OUT.TXT"},
      // A window title and a clearing of the screen, as glyphs.
      {"\x1b]0;OWNED\x07\x1b[2J", "\u2190]0;OWNED\u2022\u2190[2J", "\u2190]0;OWNED\u2022\u2190[2J"},
      {"a\0\t\r\n\x7f"s, "a \u25cb\u266a\u25d9\u2302", "a \u25cb\u266a\u25d9\u2302"},
      // The PC's bytes from 128: glyphs, unless they are UTF-8 in a Linux text.
      {"\x82t\xe9", "\u00e9t\u0398", "\u00e9t\u0398"},
      {"d\xc3\xb6s", "d\u251c\u2562s", "d\u00f6s"},
      {"\xe2\x82\xac \xf0\x9f\x93\x81", "\u0393\u00e9\u00bc \u2261\u0192\u00f4\u00fc",
       "\u20ac \U0001F4C1"},
      // C1 controls, raw (9B is CSI on some terminals) or as UTF-8: glyphs.
      {"\x9b"
       "2J",
       "\u00a22J", "\u00a22J"},
      {"\xc2\x9b"
       "2J",
       "\u252c\u00a22J", "\u252c\u00a22J"},
      {"\xc2\xa0", "\u252c\u00e1", "\u00a0"},  // U+00A0 is no control
      // Not UTF-8: a cut sequence, an overlong form, a surrogate, beyond
      // U+10FFFF; each byte its glyph.
      {"\xc3", "\u251c", "\u251c"},
      {"\xc0\xaf", "\u2514\u00bb", "\u2514\u00bb"},
      {"\xed\xa0\x80", "\u03c6\u00e1\u00c7", "\u03c6\u00e1\u00c7"},
      {"\xf4\x90\x80\x80", "\u2320\u00c9\u00c7\u00c7", "\u2320\u00c9\u00c7\u00c7"},
      {"\xe2\x82x", "\u0393\u00e9x", "\u0393\u00e9x"},
      // The second byte's range at each end of the three- and four-byte forms:
      // the shortest form of U+0800 and U+10000 and the last before the
      // surrogates and U+10FFFF are kept; one step beyond is no UTF-8.
      {"\xe0\xa0\x80", "\u03b1\u00e1\u00c7", "\u0800"},
      {"\xe0\x9f\xbf", "\u03b1\u0192\u2510", "\u03b1\u0192\u2510"},
      {"\xed\x9f\xbf", "\u03c6\u0192\u2510", "\ud7ff"},
      {"\xf0\x90\x80\x80", "\u2261\u00c9\u00c7\u00c7", "\U00010000"},
      {"\xf0\x80\x80\x80", "\u2261\u00c7\u00c7\u00c7", "\u2261\u00c7\u00c7\u00c7"},
      {"\xf1\x80\x80\x80", "\u00b1\u00c7\u00c7\u00c7", "\U00040000"},
      {"\xf4\x8f\xbf\xbf", "\u2320\u00c5\u2510\u2510", "\U0010FFFF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownAsPcText(c.bytes), c.as_pc) << c.as_pc;
    EXPECT_EQ(ShownAsLinuxText(c.bytes), c.as_linux) << c.as_pc;
  }
}

TEST(ShownTextTest, EveryPairOfBytesComesOutAsSafeUtf8) {
  // Each byte pair, and each after a lead byte that wants three or four.
  for (const std::string& prefix : {""s, "\xe2"s, "\xf0\x9f"s}) {
    for (int first = 0; first < 256; ++first) {
      for (int second = 0; second < 256; ++second) {
        const std::string bytes = prefix + static_cast<char>(first) + static_cast<char>(second);
        ASSERT_TRUE(testing::IsSafeText(ShownAsLinuxText(bytes))) << first << " " << second;
        ASSERT_TRUE(testing::IsSafeText(ShownAsPcText(bytes))) << first << " " << second;
      }
    }
  }
  // The check itself can fail.
  for (const char* unsafe :
       {"a\x1b", "\x7f", "\xc2\x9b", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80"}) {
    EXPECT_FALSE(testing::IsSafeText(unsafe)) << unsafe;
  }
  EXPECT_TRUE(testing::IsSafeText("d\xc3\xb6s \xc2\xa0 \xf0\x9f\x93\x81"));
}

}  // namespace
}  // namespace plux
