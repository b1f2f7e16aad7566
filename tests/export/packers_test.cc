#include "export/packers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace plux {
namespace {

std::string Command(std::string_view command, const PackerPlaceholders& marks) {
  std::string out;
  AppendPackerCommand(command, marks, out);
  return out;
}

TEST(PackersTest, PlaceholdersAreSpelledInEachFormatsSyntax) {
  struct Case {
    std::string_view command;
    const PackerPlaceholders* marks;
    std::string_view expected;
  };
  const Case kCases[] = {
      {"zip -j {archive} {files}", &kCrashMailPlaceholders, "zip -j %a %f"},
      {"zip -j {archive} {files}", &kFidoconfigPlaceholders, "zip -j $a $f"},
      {"cd {dir} && arc e {archive}", &kFidoconfigPlaceholders, "cd $p && arc e $a"},
      {"lha eiw={dir} {archive}", &kFidoconfigPlaceholders, "lha eiw=$p $a"},
      // A brace that opens no placeholder stays as it is.
      {"x {arch} {archive}{files}", &kCrashMailPlaceholders, "x {arch} %a%f"},
      {"", &kCrashMailPlaceholders, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Command(c.command, *c.marks), c.expected) << c.command;
  }
}

TEST(PackersTest, EveryRowNamesItsArchiveTypeAndUsesOnlyItsPlaceholders) {
  for (size_t type = 0; type < kLinuxPackers.size(); ++type) {
    const LinuxPacker& packer = kLinuxPackers[type];
    EXPECT_EQ(packer.name, kArchiverNames[type]);
    EXPECT_THAT(std::string(packer.pack), testing::HasSubstr("{archive}"));
    EXPECT_THAT(std::string(packer.pack), testing::HasSubstr("{files}"));
    EXPECT_THAT(std::string(packer.unpack), testing::HasSubstr("{archive}"));
    EXPECT_THAT(std::string(packer.unpack), testing::Not(testing::HasSubstr("{dir}")));
    EXPECT_THAT(std::string(packer.unpack_into), testing::HasSubstr("{dir}"));
    for (std::string_view command : {packer.pack, packer.unpack, packer.unpack_into}) {
      EXPECT_EQ(Command(command, kFidoconfigPlaceholders).find('{'), std::string::npos) << command;
    }
    EXPECT_EQ(packer.signature.size() % 2, 0u) << packer.name;
  }
}

TEST(PackersTest, RecognitionIsWrittenAsCrashMailReadsIt) {
  struct Case {
    std::string_view name;
    std::string_view expected;
  };
  // Letters, digits and "-" as themselves; any other byte as $xx; the bytes
  // before the offset and a "??" byte as "?".
  const Case kCases[] = {
      {"ZIP", "PK$03$04"}, {"ARJ", "$60$EA"}, {"LHA", "\?\?-l\?\?-"},
      {"ARC", "$1A"},      {"PAK", "$1A"},
  };
  for (const Case& c : kCases) {
    const auto row = std::find_if(kLinuxPackers.begin(), kLinuxPackers.end(),
                                  [&](const LinuxPacker& p) { return p.name == c.name; });
    ASSERT_NE(row, kLinuxPackers.end()) << c.name;
    std::string out;
    AppendCrashMailRecognition(*row, out);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

TEST(PackersTest, JlhaUnpacksWithoutTheStoredPaths) {
  // "lha e" would restore a bundle's directories below the tosser's.
  EXPECT_EQ(Command(kLinuxPackers[2].unpack, kCrashMailPlaceholders), "lha ei %a");
}

}  // namespace
}  // namespace plux
