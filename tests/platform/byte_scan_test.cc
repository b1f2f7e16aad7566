#include "platform/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace plux {
namespace {

// Every byte value at every place of texts of 1 to 17 bytes, among neighbours
// that are themselves plain, or the highest byte (whose +1 carries over).
TEST(ByteScanTest, AgreesWithTheBytewiseAnswer) {
  for (const char filler : {'A', '~', ' ', '\xff'}) {
    for (size_t length = 1; length <= 17; ++length) {
      for (size_t at = 0; at < length; ++at) {
        for (int value = 0; value < 256; ++value) {
          std::string text(length, filler);
          text[at] = static_cast<char>(value);
          bool control = false;
          bool plain = true;
          for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            control |= byte < 32;
            plain &= byte >= 32 && byte <= 126;
          }
          ASSERT_EQ(HasControlBytes(text), control) << length << " " << at << " " << value;
          ASSERT_EQ(IsPlainAscii(text), plain) << length << " " << at << " " << value;
        }
      }
    }
  }
  EXPECT_FALSE(HasControlBytes(""));
  EXPECT_TRUE(IsPlainAscii(""));
}

}  // namespace
}  // namespace plux
