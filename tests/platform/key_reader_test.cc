#include "platform/key_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/typed_keys.h"

using namespace std::string_literals;

namespace plux {
namespace {

// Keys as text: a character as itself, a key without one as "#", the end "$".
std::string Keys(const std::string& bytes) {
  testing::TypedKeys source(bytes);
  std::string keys;
  for (;;) {
    const Key key = ReadKey(source);
    if (key.kind == Key::Kind::kEndOfInput) return keys + "$";
    keys += key.kind == Key::Kind::kCharacter ? key.character : '#';
  }
}

TEST(KeyReaderTest, EscapeSequencesAreOneKeyWithoutCharacter) {
  const struct {
    std::string bytes;
    std::string keys;
  } cases[] = {
      {"p", "p$"},
      {"\x1bOP", "#$"},        // F1 is not P
      {"\x1bOS", "#$"},        // F4 is not S
      {"\x1bOF", "#$"},        // End is not F
      {"\x1b[F", "#$"},        // End, the other way
      {"\x1b[15~s", "#s$"},    // F5, a multi-digit key, then s
      {"\x1b[1;5Pf", "#f$"},   // Ctrl-F1 with parameters
      {"\x1b[[A", "#$"},       // Linux console F1
      {"\x1b[2@x", "#x$"},     // '@' is the lowest final byte
      {"\x1b[1\0Ab"s, "#b$"},  // a NUL inside a sequence does not end it
      {"\x1b", "#$"},          // a lone ESC
      {"\x1bp", "#$"},         // Alt-p
      {"\r", "\r$"},           // Enter is a key with a character
      {"\0a"s, "\0a$"s},       // NUL (Ctrl-Space) is a key, not the end of input
      {"", "$"},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << ::testing::PrintToString(c.bytes);
}

}  // namespace
}  // namespace plux
