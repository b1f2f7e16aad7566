#include "rules/husky_value_fault.h"

#include <gtest/gtest.h>

#include <string>

namespace plux {
namespace {

TEST(HuskyValueFaultTest, WhatHuskysParserReadsAsSomethingElse) {
  using enum HuskyValue;
  using enum HuskyValueFault;
  const struct {
    std::string text;
    HuskyValue value;
    HuskyValueFault fault;
  } cases[] = {
      {"a b", kRestOfLine, kNone},
      {"q\"x'", kRestOfLine, kNone},
      {"#a", kRestOfLine, kNone},
      {"a#b", kRestOfLine, kNone},
      {"a #b", kRestOfLine, kNone},
      {"a # b", kRestOfLine, kComment},
      {"#", kRestOfLine, kComment},
      {"a #", kRestOfLine, kComment},
      {"# a", kWord, kComment},
      {"`id`", kRestOfLine, kCommand},
      {"a`", kQuoted, kCommand},
      {"x[HOME]", kRestOfLine, kVariable},
      {"[]", kWord, kVariable},
      {"a[b", kRestOfLine, kNone},
      {"a]b[", kRestOfLine, kNone},
      {"ab \\", kRestOfLine, kJoinsLine},
      {"\\", kWord, kJoinsLine},
      {"a\\", kRestOfLine, kNone},
      {" ab", kRestOfLine, kOuterBlank},
      {"ab ", kName, kOuterBlank},
      {" spaced ", kQuoted, kNone},
      {"\"Ann\"", kName, kQuoteFirst},
      {"Ann \"B\"", kName, kNone},
      {"\"Q\"", kWord, kQuoteFirst},
      {"say \"hi\"", kQuoted, kQuote},
      {"Linux/Unix, C:\\DOS", kQuoted, kNone},
      {"a|b<c>", kQuoted, kNone},
      {"a\tb", kRestOfLine, kControl},
      {"/srv/my fido/in", kPath, kNone},
      {"/srv/my fido/in", kBasePath, kBlank},
      {"/srv/a|b", kPath, kPathCharacter},
      {"/srv/a>b", kBasePath, kPathCharacter},
      {"/srv/../in", kPath, kParentDirectory},
      {"/srv/./in", kPath, kParentDirectory},
      {"/srv/in/..", kPath, kParentDirectory},
      {"/srv/..in", kPath, kNone},
      {"a|b", kRestOfLine, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HuskyValueFaultOf(c.text, c.value), c.fault);
  }
}

TEST(HuskyValueFaultTest, AddressesHuskysParserRefuses) {
  const struct {
    NodeAddress address;
    HuskyAddressFault fault;
  } cases[] = {
      {{2, 250, 0, 0}, HuskyAddressFault::kNone},
      {{2, 250, 7, 5}, HuskyAddressFault::kNone},
      {{2, 0, 5, 0}, HuskyAddressFault::kNetZero},
      {{2, 250, 0, 5}, HuskyAddressFault::kPointOfNetHost},
      {{0, 250, 1, 0}, HuskyAddressFault::kNotFidoNet},
      {{2, 250, -1, 0}, HuskyAddressFault::kNotFidoNet},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HuskyAddressFaultOf(c.address), c.fault)
        << c.address.zone << ":" << c.address.net << "/" << c.address.node << "."
        << c.address.point;
  }
}

}  // namespace
}  // namespace plux
