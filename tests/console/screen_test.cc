#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_bytes.h"
#include "support/string_sink.h"

namespace plux {
namespace {

// A screen drawn as plain text (a pipe) or for a terminal, kept in memory.
struct DrawnScreen {
  explicit DrawnScreen(bool terminal = false, bool colours = false)
      : screen(sink, ScreenStyle{terminal, colours, 25}) {}
  std::string text() {
    screen.Flush();
    return sink.bytes();
  }
  StringSink sink;
  Screen screen;
};

TEST(ScreenTest, ItemThatDoesNotFitStartsOnTheNextRow) {
  DrawnScreen drawn;
  drawn.screen.Write(std::string(40, 'a'));
  drawn.screen.Write(std::string(41, 'b'));  // 40 columns left
  EXPECT_EQ(drawn.text(), std::string(40, 'a') + "\n" + std::string(41, 'b'));

  DrawnScreen exact;
  exact.screen.Write(std::string(40, 'a'));
  exact.screen.Write(std::string(40, 'b'));  // fits exactly
  EXPECT_EQ(exact.screen.column(), 80);
  EXPECT_EQ(exact.text(), std::string(40, 'a') + std::string(40, 'b'));

  DrawnScreen second_column;  // 79 columns left for 80 characters
  second_column.screen.Write("a");
  second_column.screen.Write(std::string(80, 'b'));
  EXPECT_EQ(second_column.screen.row(), 2);
  EXPECT_EQ(second_column.text(), "a\n" + std::string(80, 'b'));
}

TEST(ScreenTest, WriteLargerThanTheOutputBlockComesOutWhole) {
  std::string text;
  for (size_t i = 0; i < 600000; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_GT(text.size(), BufferedWriter::kBlockSize);
  std::string rows;
  for (size_t at = 0; at < text.size(); at += 80) {
    if (at > 0) rows += '\n';
    rows += text.substr(at, 80);
  }
  DrawnScreen drawn;
  drawn.screen.Write(text);
  EXPECT_TRUE(drawn.text() == rows);
}

TEST(ScreenTest, FullRowContinuesOnlyWhenAnotherCharacterFollows) {
  DrawnScreen ended;
  ended.screen.Write(std::string(80, 'x'));
  ended.screen.EndLine();
  ended.screen.Write("y");
  EXPECT_EQ(ended.text(), std::string(80, 'x') + "\ny");

  DrawnScreen long_item;  // an item longer than a row at column 0 is wrapped, not cut
  long_item.screen.Write(std::string(85, 'x'));
  EXPECT_EQ(long_item.text(), std::string(80, 'x') + "\n" + std::string(5, 'x'));
  EXPECT_EQ(long_item.screen.column(), 5);
}

TEST(ScreenTest, TabToColumn) {
  DrawnScreen past;
  past.screen.Write(std::string(40, 'a'));
  past.screen.TabTo(23);
  EXPECT_EQ(past.text(), std::string(40, 'a') + "\n" + std::string(22, ' '));

  DrawnScreen at;
  at.screen.Write(std::string(22, 'a'));
  at.screen.TabTo(23);
  EXPECT_EQ(at.text(), std::string(22, 'a'));

  DrawnScreen wrapped;  // columns are taken modulo the width; below 1 counts as 1
  wrapped.screen.Write("ab");
  wrapped.screen.TabTo(85);
  wrapped.screen.TabTo(0);
  EXPECT_EQ(wrapped.text(), "ab  \n");

  DrawnScreen start;  // column 0 counts as 1, where the cursor already is
  start.screen.TabTo(0);
  EXPECT_EQ(start.text(), "");
}

TEST(ScreenTest, BytesShowAsPcGlyphsAndNeverRaw) {
  DrawnScreen drawn;
  drawn.screen.Write("\x1b[31m\x01\x82\xdb\x7f");
  EXPECT_EQ(drawn.text(), "\u2190[31m\u263A\u00E9\u2588\u2302");

  DrawnScreen all(true, true);  // every byte value, on a colour terminal
  std::string every;
  for (int code = 0; code < 256; ++code) every += static_cast<char>(code);
  all.screen.Write(every);
  const std::string text = all.text();
  EXPECT_EQ(testing::FirstStrayControl(text), std::string::npos) << text;
  EXPECT_EQ(testing::FirstStrayControl("ab\x1b[31x"), 2u);  // the check itself can fail
  EXPECT_EQ(testing::FirstStrayControl("ab\r"), 2u);
}

TEST(ScreenTest, ControlCodesMoveTheCursor) {
  const std::string x79(79, 'x');
  const std::string x80(80, 'x');
  const struct {
    std::string written;
    int column;
    int row;
    std::string plain;
  } cases[] = {
      {"ab\tc", 9, 1, "ab      c"},  // tab to column 9
      {"ab\rc", 1, 2, "ab\nc"},      // CR and LF end the row
      {"abc\x1d\x1d"
       "d",
       2, 1, "abc\b\bd"},       // code 29, cursor left
      {"\x1d", 0, 1, ""},       // not at all on the top row
      {"\n\x1d", 79, 1, "\n"},  // column 1 to column 80 of the row above
      {"a\x07"
       "b",
       2, 1, "ab"},                                           // the bell is silent
      {"\n\n\x1e\x1f\x1f", 0, 4, "\n\n"},                     // rows up and down
      {"ab\x0b", 0, 1, "ab"},                                 // home
      {"\n\nab\x0c\x1d", 0, 1, "\n\nab"},                     // form feed: cleared, on the top row
      {std::string(30, '\n'), 0, 25, std::string(30, '\n')},  // the bottom row scrolls
      // A tab on a full row begins the next one: blanks in columns 1 to 8.
      {"Echo Name...........: \t\t\t\t\t\t\tABCDEFGH\tI", 9, 2,
       "Echo Name...........: " + std::string(50, ' ') + "ABCDEFGH\n" + std::string(8, ' ') + "I"},
      // After a character in column 80 the cursor still stands there: the
      // codes move it from column 80, and a tab starts the next row.
      {x80 + "\x1c", 0, 2, x80 + "\n"},
      {x80 + "\x1d", 78, 1, x80 + "\b"},
      {"\n" + x80 + "\x1e", 79, 1, "\n" + x80},
      {x80 + "\x1f", 79, 2, x80},
      {x80 + "\t", 8, 2, x80 + "\n" + std::string(8, ' ')},
      // The same codes with the cursor in column 80 before it is written.
      {x79 + "\x1c", 0, 2, x79 + "\n"},
      {x79 + "\x1d", 78, 1, x79 + "\b"},
      {"\n" + x79 + "\x1e", 79, 1, "\n" + x79},
      {x79 + "\x1f", 79, 2, x79},
      {x79 + "\t", 80, 1, x79 + " "},
  };
  for (const auto& c : cases) {
    DrawnScreen drawn;
    drawn.screen.Write(c.written);
    EXPECT_EQ(drawn.screen.column(), c.column) << c.written;
    EXPECT_EQ(drawn.screen.row(), c.row) << c.written;
    EXPECT_EQ(drawn.text(), c.plain) << c.written;
  }

  // On a terminal the cursor is first put back on column 80 from where the
  // terminal keeps it after a full row.
  DrawnScreen terminal(true);
  terminal.screen.Write(x80 + "\x1d");
  EXPECT_EQ(terminal.text(), x80 + "\x1b[80G\b");
}

TEST(ScreenTest, ColoursAndClearingOnATerminalOnly) {
  DrawnScreen terminal(true, true);
  terminal.screen.SetColour(Colour::kLightCyan, Colour::kBlack);
  terminal.screen.SetColour(Colour::kGreen, Colour::kBlack);
  terminal.screen.Clear();
  terminal.screen.ResetColours();
  EXPECT_EQ(terminal.text(), "\x1b[96;40m\x1b[32;40m\x1b[2J\x1b[H\x1b[0m");

  DrawnScreen no_colour(true, false);
  no_colour.screen.SetColour(Colour::kLightRed, Colour::kBlack);
  no_colour.screen.ResetColours();
  EXPECT_EQ(no_colour.text(), "");

  DrawnScreen plain;
  plain.screen.SetColour(Colour::kLightRed, Colour::kBlack);
  plain.screen.Clear();
  EXPECT_EQ(plain.text(), "");
}

}  // namespace
}  // namespace plux
