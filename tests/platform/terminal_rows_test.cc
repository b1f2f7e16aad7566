#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include "platform/terminal.h"

namespace plux {
namespace {

TEST(TerminalRowsTest, RowsComeFromTheTerminal) {
  struct winsize size {};
  size.ws_row = 40;
  size.ws_col = 80;
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
  EXPECT_EQ(Terminal(slave, slave).Rows(), 40);
  size.ws_row = 0;  // a terminal that does not know its size
  ASSERT_EQ(ioctl(slave, TIOCSWINSZ, &size), 0);
  EXPECT_EQ(Terminal(slave, slave).Rows(), 25);
  close(master);
  close(slave);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  EXPECT_EQ(Terminal(ends[0], ends[1]).Rows(), 25);  // no terminal at all
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
}  // namespace plux
