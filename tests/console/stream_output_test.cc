#include "console/stream_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "support/string_sink.h"

using namespace std::string_literals;

namespace plux {
namespace {

// Makes the C string `text` as a word.
size_t MakeText(const void* text, char* out) {
  const size_t length = std::strlen(static_cast<const char*>(text));
  std::memcpy(out, text, length);
  return length;
}

// A byte stream into memory, in `style`.
struct Stream {
  explicit Stream(StreamStyle style = StreamStyle::PcFile()) : writer(sink), out(writer, style) {}
  StringSink sink;
  BufferedWriter writer;
  StreamOutput out;
};

TEST(StreamOutputTest, BytesUnchangedLinesEndInCrLfNoWidth) {
  Stream stream;
  StringSink& sink = stream.sink;
  StreamOutput& out = stream.out;
  out.Write(std::string(100, 'a'));
  out.Write("\x1b\x00\x0d\xff"s);
  out.EndLine();
  out.Flush();
  EXPECT_EQ(sink.bytes(), std::string(100, 'a') + "\x1b\x00\x0d\xff\r\n"s);
}

// A whole line is copied in one piece whatever the lengths of its label and
// value (each copy takes another way below 8, 16 and past 32 bytes), then a
// tab lines up after it as after any text.
TEST(StreamOutputTest, WholeLinesOfEveryShortLengthComeOutExactly) {
  for (const bool crlf : {true, false}) {
    Stream stream(StreamStyle{StreamStyle::Text::kPcBytes, crlf});
    std::string expected;
    for (size_t label = 0; label <= 40; ++label) {
      for (const size_t value : {0, 1, 7, 8, 15, 16, 17, 31, 32, 33, 80}) {
        std::string label_text(label, 'L');
        std::string value_text(value, 'v');
        if (label != 0) label_text.back() = static_cast<char>('0' + label % 10);
        if (value != 0) value_text.front() = '<';
        stream.out.WriteLine(label_text, value_text);
        expected += label_text + value_text + (crlf ? "\r\n" : "\n");
      }
    }
    stream.out.Write("ab");
    stream.out.TabTo(5);
    stream.out.Write("c");
    stream.out.Flush();
    EXPECT_EQ(stream.sink.bytes(), expected + "ab  c") << crlf;
  }
}

// Makes the C string an item of a word list points to.
size_t MakeListed(const void* item, char* out) {
  return MakeText(*static_cast<const char* const*>(item), out);
}

TEST(StreamOutputTest, ListsWrapFromTheColumnReachedOnEveryStyleAndAcrossABlockEnd) {
  // Words of 4 within a width of 10, the empty one left out; after the label
  // that takes 4 columns on the PC (its control byte takes none) and 5 in
  // UTF-8, the third word wraps to a new line; after a short label the wrap
  // only tabs.
  static const char* const kWords[] = {"aaaa", "bbbb", "cccc", "", "dddd"};
  const auto lists = [](StreamOutput& out) {
    out.WriteList(
        "ab\x01"
        "cd",
        {MakeListed, kWords, sizeof kWords[0], 5, 10, 8});
    out.WriteList("ab", {MakeListed, kWords, sizeof kWords[0], 2, 6, 10});
  };
  struct Case {
    StreamStyle style;
    std::string expected;
  };
  const Case cases[] = {
      {StreamStyle::PcFile(),
       "ab\x01"
       "cdaaaa bbbb \r\n       cccc dddd \r\nabaaaa   bbbb \r\n"},
      {StreamStyle{StreamStyle::Text::kPcBytes, false},
       "ab\x01"
       "cdaaaa bbbb \n       cccc dddd \nabaaaa   bbbb \n"},
      {StreamStyle{StreamStyle::Text::kUtf8, false},
       "ab\u263a"
       "cdaaaa bbbb\n       cccc dddd\nabaaaa   bbbb\n"},
  };
  for (const Case& c : cases) {
    // From the buffer's start, and so near its end that the lists go on in
    // the next block.
    for (const size_t before : {size_t{0}, BufferedWriter::kBlockSize - 20}) {
      Stream stream(c.style);
      const std::string filler(before, 'x');
      stream.out.Write(filler);
      lists(stream.out);
      stream.out.Flush();
      EXPECT_EQ(stream.sink.bytes(), filler + c.expected) << c.style.crlf << " " << before;
    }
  }
}

TEST(StreamOutputTest, WriteLargerThanTheOutputBlockComesOutWhole) {
  std::string text;
  for (size_t i = 0; i < 600000; ++i) text += static_cast<char>('a' + i % 26);
  ASSERT_GT(text.size(), BufferedWriter::kBlockSize);
  for (const StreamStyle style :
       {StreamStyle::PcFile(), StreamStyle{StreamStyle::Text::kUtf8, false}}) {
    Stream stream(style);
    StringSink& sink = stream.sink;
    StreamOutput& out = stream.out;
    out.Write("<");
    out.Write(text);
    out.TabTo(2);  // the column counts the large write too
    out.Write(">");
    out.Flush();
    const std::string line_end = style.crlf ? "\r\n" : "\n";
    EXPECT_TRUE(sink.bytes() == "<" + text + line_end + " >") << style.crlf;
  }
}

TEST(StreamOutputTest, Utf8ColumnAcrossTheEndOfAnOutputBlock) {
  // A line whose text fills one block and goes on in the next: the column
  // still counts the part already handed on.
  for (const std::string& text : {"0123456789"s, "\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1\xe1"s}) {
    Stream stream(StreamStyle{StreamStyle::Text::kUtf8, false});
    StringSink& sink = stream.sink;
    StreamOutput& out = stream.out;
    out.Write(std::string(BufferedWriter::kBlockSize - 5, 'a'));
    out.EndLine();
    out.Write(text);
    out.TabTo(13);
    EXPECT_EQ(out.WriteWord(MakeText, "2:250/1.0", 9, 1), 9u);
    out.Flush();
    const std::string& bytes = sink.bytes();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1);
    // The tab counted the ten glyphs; UTF-8 text holds back the blank that
    // would end the line.
    EXPECT_TRUE(bytes.ends_with(std::string(text == "0123456789" ? "9" : "\u00df") + "  2:250/1.0"))
        << bytes.substr(bytes.size() - 16);
  }
}

TEST(StreamOutputTest, TabCountsOnlyBytesFrom32) {
  const struct {
    std::string before;
    int column;
    std::string expected;
  } cases[] = {
      {std::string(40, 'a'), 23, std::string(40, 'a') + "\r\n" + std::string(22, ' ')},
      {std::string(22, 'a'), 23, std::string(22, 'a')},
      {"ab\x01\x02", 5, "ab\x01\x02  "},  // control bytes do not move the column
      {"ab", 0, "ab\r\n"},                // below 1 counts as 1
      {"", 0, ""},                        // and is where a line starts
      {"", 100, std::string(99, ' ')},    // no width to wrap at
  };
  for (const auto& c : cases) {
    Stream stream;
    StringSink& sink = stream.sink;
    StreamOutput& out = stream.out;
    out.Write(c.before);
    out.TabTo(c.column);
    out.Flush();
    EXPECT_EQ(sink.bytes(), c.expected) << c.before << " tab " << c.column;
  }
  // The column after a tab to 0 is the start of the line.
  Stream stream;
  StreamOutput& out = stream.out;
  out.Write("ab");
  out.TabTo(0);
  out.Write("x");
  out.TabTo(4);
  out.Flush();
  EXPECT_EQ(stream.sink.bytes(), "ab\r\nx  ");
}

TEST(StreamOutputTest, Utf8TextShowsEveryByteAsItsGlyph) {
  Stream stream(StreamStyle{StreamStyle::Text::kUtf8, false});
  StringSink& sink = stream.sink;
  StreamOutput& out = stream.out;
  out.Write("A\x00\x01\x0d\x1b\x7f\x80\xe1\xff z"s);
  out.EndLine();
  out.Write("x");
  out.Flush();
  // NUL as a blank; no byte below 32 or 127 comes out as itself; LF line ends.
  EXPECT_EQ(sink.bytes(), "A \u263a\u266a\u2190\u2302\u00c7\u00df\u00a0 z\nx");

  Stream crlf(StreamStyle{StreamStyle::Text::kUtf8, true});
  crlf.out.EndLine();
  crlf.out.Flush();
  EXPECT_EQ(crlf.sink.bytes(), "\r\n");
}

TEST(StreamOutputTest, PrinterTextShowsTheControlRangeAsQuestionMarks) {
  // Only the symbols of codes 1 to 31 and 127 differ from the UTF-8 text;
  // each still takes one column.
  Stream stream(StreamStyle{StreamStyle::Text::kPrinterUtf8, true});
  StringSink& sink = stream.sink;
  StreamOutput& out = stream.out;
  out.Write("A\x00\x01\x0d\x1b\x1f\x7f\x80\xe1\xff z"s);
  out.TabTo(15);
  out.Write("|");
  out.EndLine();
  out.Flush();
  EXPECT_EQ(sink.bytes(), "A ?????\u00c7\u00df\u00a0 z  |\r\n");
}

TEST(StreamOutputTest, Utf8TabCountsGlyphs) {
  Stream stream(StreamStyle{StreamStyle::Text::kUtf8, false});
  StringSink& sink = stream.sink;
  StreamOutput& out = stream.out;
  out.Write("\x01\x82\xe1");  // three glyphs, eight bytes of UTF-8
  out.TabTo(6);
  EXPECT_EQ(out.WriteWord(MakeText, "2:250/1.0", 9, 1), 9u);
  out.TabTo(20);
  out.Write("|");
  // A word longer than its room goes after a tab to the column given.
  EXPECT_EQ(out.WriteWord(MakeText, "2:250/12.0", 9, 4), 10u);
  out.Write("|");
  out.Flush();
  EXPECT_EQ(sink.bytes(), "\u263a\u00e9\u00df  2:250/1.0     |\n   2:250/12.0 |");
}

}  // namespace
}  // namespace plux
