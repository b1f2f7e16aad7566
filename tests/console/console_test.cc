#include "console/console.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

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

}  // namespace
}  // namespace plux
