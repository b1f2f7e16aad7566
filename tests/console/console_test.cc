#include "console/console.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "support/report_capture.h"
#include "support/string_sink.h"
#include "support/typed_keys.h"

namespace plux {
namespace {

TEST(ConsoleTest, TypedLineWhenOnlyOneSideIsATerminal) {
  // A terminal sends CR for Enter; from a pipe a CR is a stray control
  // character of a CR LF line end. Either way the line is echoed once, as
  // typed, and ended.
  int master = -1;
  int terminal_fd = -1;
  ASSERT_EQ(openpty(&master, &terminal_fd, nullptr, nullptr, nullptr), 0);
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  const struct {
    int input_fd;
    int output_fd;
    std::string line;
    std::string shown;
  } cases[] = {
      {terminal_fd, pipe_ends[1], "ab", "Filename: ab\n"},
      {pipe_ends[0], terminal_fd, "abc", "Filename: abc\n"},
  };
  for (const auto& c : cases) {
    Terminal terminal(c.input_fd, c.output_fd);
    StringSink shown;
    testing::TypedKeys keys("ab\rc\n");
    Console console(terminal, shown, keys, ScreenStyle{false, false, 25});
    console.screen().Write("Filename: ");
    EXPECT_EQ(console.ReadLine(), c.line) << c.line;
    console.screen().Flush();
    EXPECT_EQ(shown.bytes(), c.shown);
  }
  for (int fd : {master, terminal_fd, pipe_ends[0], pipe_ends[1]}) close(fd);
}

TEST(ConsoleTest, TypedLineTakesAtMost4096BytesOfInput) {
  std::string up_keys;  // cursor-up keys, three bytes each, discarded from the line
  for (int i = 0; i < 1365; ++i) up_keys += "\x1b[A";
  const struct {
    std::string what;
    std::string keys;
    std::string line;  // empty: "Bad file name"
  } cases[] = {
      {"4095 letters", std::string(4095, 'a') + "\n", std::string(4095, 'a')},
      {"4096 letters", std::string(4096, 'a') + "\n", ""},
      {"1000 cursor keys", up_keys.substr(0, 3000) + "ab\n", "ab"},
      {"1365 cursor keys", up_keys + "a\n", ""},  // 1367 keys, but 4097 bytes
      {"an escape sequence without end", "\x1b[" + std::string(100000, '\0'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Terminal terminal(-1, -1);
    StringSink shown;
    testing::TypedKeys keys(c.keys);
    Console console(terminal, shown, keys, ScreenStyle{false, false, 25});
    if (c.line.empty()) {
      EXPECT_TRUE(testing::RaisesFatal([&] { console.ReadLine(); }, ErrorCode::kBadFileName));
      EXPECT_EQ(keys.used(), 4096u);
    } else {
      EXPECT_EQ(console.ReadLine(), c.line);
    }
  }
}

}  // namespace
}  // namespace plux
