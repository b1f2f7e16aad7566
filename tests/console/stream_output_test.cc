#include "console/stream_output.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

namespace plux {
namespace {

TEST(StreamOutputTest, BytesUnchangedLinesEndInCrLfNoWidth) {
  StringSink sink;
  StreamOutput out(sink);
  out.Write(std::string(100, 'a'));
  out.Write("\x1b\x00\x0d\xff"s);
  out.EndLine();
  out.Flush();
  EXPECT_EQ(sink.bytes(), std::string(100, 'a') + "\x1b\x00\x0d\xff\r\n"s);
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
      {"", 100, std::string(99, ' ')},    // no width to wrap at
  };
  for (const auto& c : cases) {
    StringSink sink;
    StreamOutput out(sink);
    out.Write(c.before);
    out.TabTo(c.column);
    out.Flush();
    EXPECT_EQ(sink.bytes(), c.expected) << c.before << " tab " << c.column;
  }
}

}  // namespace
}  // namespace plux
