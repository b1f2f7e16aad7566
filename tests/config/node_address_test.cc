/*
 * Checks that eight stored bytes become four signed 16-bit words, low byte first, and print in
 * order with ':', '/' and '.' between them.
 */
#include "config/node_address.h"

#include <gtest/gtest.h>

#include <string>

namespace plux {
namespace {

using namespace std::string_literals;

TEST(NodeAddressTest, FormatsStoredWordsAsSignedDecimal) {
  // The s suffix keeps the NUL bytes inside the literals. In the second case 02 00, FA 00, 7B 00
  // and 00 00 decode to 2, 250, 123 and 0. Four times -32768 is the longest text, 4 * 6 digits and
  // signs plus 3 separators, 27 characters.
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"\0\0\0\0\0\0\0\0"s, "0:0/0.0"},
      {"\x02\0\xFA\0\x7B\0\0\0"s, "2:250/123.0"},
      {"\0\x80\x01\0\x01\0\xFF\xFF"s, "-32768:1/1.-1"},
      {"\xFF\x7F\xFF\x7F\xFF\x7F\xFF\x7F"s, "32767:32767/32767.32767"},
      {"\0\x80\0\x80\0\x80\0\x80"s, "-32768:-32768/-32768.-32768"},
      {"\0\x01\0\0\0\0\0\0"s, "256:0/0.0"},  // the first byte is the low byte
      // 9999 and 10000 in each place: four digits or five.
      {"\x0F\x27\x0F\x27\x0F\x27\x0F\x27"s, "9999:9999/9999.9999"},
      {"\x10\x27\x01\0\x01\0\x01\0"s, "10000:1/1.1"},
      {"\x01\0\x10\x27\x01\0\x01\0"s, "1:10000/1.1"},
      {"\x01\0\x01\0\x10\x27\x01\0"s, "1:1/10000.1"},
      {"\x01\0\x01\0\x01\0\x10\x27"s, "1:1/1.10000"},
      {"\x01\0\x01\0\xFF\xFF\x01\0"s, "1:1/-1.1"},
      {"\xFF\xFF\0\0\0\0\0\0"s, "-1:0/0.0"},
      {"\xFF\xFF\x0F\x27\0\0\0\0"s, "-1:9999/0.0"},  // four digits beside a sign too
      {"\xF0\xD8\0\0\0\0\0\0"s, "-10000:0/0.0"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddressText(DecodeAddress(c.bytes.data())).view(), c.text);
}

}  // namespace
}  // namespace plux
