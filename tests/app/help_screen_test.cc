#include "app/help_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/report_capture.h"
#include "support/string_sink.h"
#include "support/typed_keys.h"

namespace plux {
namespace {

TEST(HelpScreenTest, TheChoiceTakesAtMost4096BytesOfInput) {
  // Keys that are no choice are ignored, but endless input (yes | plux, or
  // /dev/zero) must end the wait as it ends a typed name.
  std::string answers;
  while (answers.size() < 100000) answers += "y\n";
  const struct {
    std::string what;
    std::string keys;
    std::string target;  // empty: "Input past end of file" after 4096 bytes
  } cases[] = {
      {"a choice after 4095 other bytes", std::string(4095, 'x') + "s", "SCRN:"},
      {"cursor keys and NULs before a choice", "\x1b[A\x1b[B" + std::string(100, '\0') + "p",
       "PRN:"},
      {"4096 bytes without a choice", std::string(4096, '\0') + "P", ""},
      {"yes | plux", answers, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal terminal(-1, -1);
    StringSink shown;
    testing::TypedKeys keys(c.keys);
    Console console(terminal, shown, keys, ScreenStyle{false, false, 25});
    if (c.target.empty()) {
      EXPECT_TRUE(
          testing::RaisesFatal([&] { AskForTarget(console); }, ErrorCode::kInputPastEndOfFile));
      EXPECT_EQ(keys.used(), 4096u);
    } else {
      EXPECT_EQ(AskForTarget(console), c.target);
    }
  }
}

}  // namespace
}  // namespace plux
