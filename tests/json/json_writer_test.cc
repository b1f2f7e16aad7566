#include "json/json_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fuzz/json_check.h"
#include "platform/fd_sink.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux {
namespace {

std::string JsonOf(std::string_view text, bool cp437) {
  StringSink sink;
  BufferedWriter out(sink);
  if (cp437) {
    AppendJsonString(out, text);
  } else {
    AppendJsonUtf8String(out, text);
  }
  out.Flush();
  return sink.bytes();
}

// Plain text is copied eight bytes at a time: a byte that needs more must be
// seen in every position of a word, and in the tail after the last word.
TEST(JsonWriterTest, EveryByteThatNeedsWorkIsSeenInEveryPosition) {
  const struct {
    char byte;
    std::string cp437;  // its JSON form from code page 437
    std::string utf8;   // its JSON form in a UTF-8 text
  } cases[] = {
      {'\x01', "\\u0001", "\\u0001"}, {'\x1f', "\\u001f", "\\u001f"},
      {'"', "\\\"", "\\\""},          {'\\', "\\\\", "\\\\"},
      {'\x7f', "\\u007f", "\\u007f"}, {'\x80', "\xc3\x87", "\x80"},
      {'\xff', "\xc2\xa0", "\xff"},   {' ', " ", " "},
  };
  for (const auto& c : cases) {
    for (size_t at = 0; at < 19; ++at) {
      std::string text(19, 'x');
      text[at] = c.byte;
      const std::string before(at, 'x');
      const std::string after(18 - at, 'x');
      EXPECT_EQ(JsonOf(text, true), "\"" + before + c.cp437 + after + "\"") << c.cp437 << at;
      EXPECT_EQ(JsonOf(text, false), "\"" + before + c.utf8 + after + "\"") << c.utf8 << at;
    }
  }
}

TEST(JsonWriterTest, LongTextGoesInPiecesWithOneQuotePair) {
  std::string text(BufferedWriter::kBlockSize, 'y');
  text[100] = '\x1b';
  text.back() = '\xe1';
  const std::string json = JsonOf(text, true);
  EXPECT_EQ(json, "\"" + std::string(100, 'y') + "\\u001b" +
                      std::string(BufferedWriter::kBlockSize - 102, 'y') + "\xc3\x9f\"");
}

TEST(JsonWriterTest, SeparatorsAndIndentation) {
  StringSink sink;
  BufferedWriter out(sink);
  JsonWriter json(out);
  json.BeginObject();
  json.Key("empty");
  json.BeginArray();
  json.EndArray();
  json.Key("list");
  json.BeginArray();
  json.Number(-32768);
  json.Null();
  json.Address(NodeAddress{-1, 2, 3, -4});
  json.BeginObject();
  json.EndObject();
  json.EndArray();
  json.EndObject();
  json.EndDocument();
  out.Flush();
  EXPECT_EQ(sink.bytes(),
            "{\n  \"empty\": [],\n  \"list\": [\n    -32768,\n    null,\n    \"-1:2/3.-4\",\n"
            "    {}\n  ]\n}\n");
}

// The document {"before": null, "list": ARRAY, "after": null}, nested in
// `depth` - 1 arrays, after a block's worth of blanks but 1000 (so that the
// block's end falls where ARRAY goes); `write` writes ARRAY.
std::string ObjectWithArray(int depth, const std::function<void(JsonWriter&)>& write) {
  StringSink sink;
  BufferedWriter out(sink);
  JsonWriter json(out);
  out.Append(std::string(BufferedWriter::kBlockSize - 1000, ' '));
  for (int level = 1; level < depth; ++level) json.BeginArray();
  json.BeginObject();
  json.Key("before");
  json.Null();
  json.Key("list");
  write(json);
  json.Key("after");
  json.Null();
  json.EndObject();
  for (int level = 1; level < depth; ++level) json.EndArray();
  json.EndDocument();
  out.Flush();
  return sink.bytes();
}

// An array of addresses written in one piece is what the element-by-element
// writer makes of the set ones: none, one, several between unset ones, and
// the most it takes, mostly in their longest form, at depths 1 and 3.
TEST(JsonWriterTest, AddressArrayInOnePieceIsTheArrayOfTheSetAddresses) {
  const NodeAddress unset{};
  std::vector<NodeAddress> many;
  for (int n = 0; n < static_cast<int>(JsonWriter::kMaxAddresses); ++n) {
    many.push_back(n % 7 == 0 ? unset
                              : NodeAddress{int16_t(-32768 + n), int16_t(-n), int16_t(n % 3),
                                            int16_t(-30000 - n)});
  }
  const std::vector<std::vector<NodeAddress>> cases = {
      {},
      {unset, unset},
      {NodeAddress{2, 250, 123, 0}},
      {unset, NodeAddress{-32768, 9999, 10000, -1}, unset, NodeAddress{1, 2, 3, 4}, unset},
      many,
  };
  for (const std::vector<NodeAddress>& addresses : cases) {
    for (const int depth : {1, 3}) {
      const std::string whole =
          ObjectWithArray(depth, [&](JsonWriter& json) { json.AddressArray(addresses); });
      const std::string by_elements = ObjectWithArray(depth, [&](JsonWriter& json) {
        json.BeginArray();
        for (const NodeAddress& address : addresses) {
          if (address != unset) json.Address(address);
        }
        json.EndArray();
      });
      EXPECT_EQ(whole, by_elements) << addresses.size() << " addresses at depth " << depth;
    }
  }
}

// More addresses than an array takes is a program error, not a cut array.
TEST(JsonWriterDeathTest, AddressArrayRefusesMoreThanItTakes) {
  const std::vector<NodeAddress> too_many(JsonWriter::kMaxAddresses + 1, NodeAddress{1, 2, 3, 4});
  EXPECT_DEATH(ObjectWithArray(1, [&](JsonWriter& json) { json.AddressArray(too_many); }), "");
}

// An array of one-character strings written in one piece is what the
// element-by-element writer makes: none, one, and many, at depths 1 and 3.
TEST(JsonWriterTest, CharacterArrayInOnePieceIsTheArrayOfItsCharacters) {
  for (const std::string_view characters :
       {std::string_view(), std::string_view("A"), std::string_view("ACDXYZ"),
        std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#")}) {
    for (const int depth : {1, 3}) {
      const std::string whole =
          ObjectWithArray(depth, [&](JsonWriter& json) { json.CharacterArray(characters); });
      const std::string by_elements = ObjectWithArray(depth, [&](JsonWriter& json) {
        json.BeginArray();
        for (const char c : characters) json.String(std::string_view(&c, 1));
        json.EndArray();
      });
      EXPECT_EQ(whole, by_elements) << characters << " at depth " << depth;
    }
  }
}

// The fuzz target's well-formedness check: it must pass what the writer
// makes and refuse what a broken writer could make.
TEST(JsonWriterTest, FuzzWellFormednessCheck) {
  using fuzz::JsonCheck;
  const std::string sample =
      testing::ReadFile(std::string(PLUX_SOURCE_DIR) + "/examples/sample.json");
  EXPECT_TRUE(JsonCheck::WellFormed(sample));
  EXPECT_TRUE(JsonCheck::WellFormed(JsonOf(std::string("\x01\"\\\x7f\x80\xff", 6), true)));
  for (const std::string broken : {
           "{\"a\": 1,}",
           "{\"a\" 1}",
           "[1 2]",
           "{\"a\": 1}}",
           "\"\x1b\"",
           "\"\\x\"",
           "\"\\u00g1\"",
           "\"\xc3\x28\"",
           "\"\xc0\xaf\"",
           "\"\xed\xa0\x80\"",
           "\"abc",
           "01",
           "1.",
           "-",
           "nul",
           "{}{}",
           "",
       }) {
    EXPECT_FALSE(JsonCheck::WellFormed(broken)) << broken;
  }
}

}  // namespace
}  // namespace plux
