/*
 * Runs one table of byte strings through both IsCleanUtf8 and AppendCleanUtf8, so the verdict and
 * the replacement text are checked on the same input.
 */
#include "export/export_text.h"

#include <gtest/gtest.h>

#include <string>

namespace plux {
namespace {

TEST(ExportTextTest, CleanUtf8IsValidAndHasNoControl) {
  const struct {
    std::string bytes;
    bool clean;
    std::string shown;  // AppendCleanUtf8
  } cases[] = {
      {"/srv/fido", true, "/srv/fido"},
      {"/home/j\xc3\xb6rg", true, "/home/j\xc3\xb6rg"},
      {"\xe2\x82\xac \xf0\x9f\x98\x80", true, "\xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a\nb", false, "a?b"},
      {"a\x7f", false, "a?"},
      {"a\xc2\x9b[2J", false, "a??[2J"},    // C1 CSI, as UTF-8
      {"a\x9b", false, "a?"},               // a lone continuation byte
      {"a\xc3", false, "a?"},               // cut short
      {"\xc0\xaf", false, "??"},            // overlong '/'
      {"\xed\xa0\x80", false, "???"},       // a surrogate
      {"\xf4\x90\x80\x80", false, "????"},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    // Three rows share the trace "a?", so a failure there needs the verdict or row order to tell
    // them apart.
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(IsCleanUtf8(c.bytes), c.clean);
    std::string shown;
    AppendCleanUtf8(c.bytes, shown);
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace plux
