#include "platform/fatal_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace plux {
namespace {

TEST(FatalErrorTest, MessageLineNamesErrorModuleAndAddress) {
  try {
    RaiseFatal(ErrorCode::kPathNotFound);
    FAIL() << "RaiseFatal returned";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kPathNotFound);
    EXPECT_THAT(error.MessageLine(),
                ::testing::MatchesRegex("Path not found in module PLXREP   at address "
                                        "[0-9A-F][0-9A-F][0-9A-F][0-9A-F]:"
                                        "[0-9A-F][0-9A-F][0-9A-F][0-9A-F]"));
  }
  EXPECT_EQ(FatalError(ErrorCode::kDiskFull, 0x1A2B, 0x00C).MessageLine(),
            "Disk full in module PLXREP   at address 1A2B:000C");
}

TEST(FatalErrorTest, AddressOfACallSiteIsTheSameInEveryBuild) {
  // The segment is a hash (FNV-1a) of the source file's base name, whatever
  // directory the build ran in; the offset is the line, with the operation
  // on a file above it. A sysop's report of an address stays readable.
  for (const char* file : {"config_file.cc", "src/config/config_file.cc",
                           "/home/build/plux-1.0/src/config/config_file.cc"}) {
    EXPECT_EQ(MakeFatal(ErrorCode::kPathNotFound, CallSite{file, 0x2A}).MessageLine(),
              "Path not found in module PLXREP   at address FE37:002A")
        << file;
  }
  EXPECT_EQ(MakeFatal(ErrorCode::kDiskFull, CallSite{"/src/report/report_run.cc", 0x123},
                      FileOperation::kWrite)
                .MessageLine(),
            "Disk full in module PLXREP   at address 9BF0:3123");
}

TEST(FatalErrorTest, LineNamingAFileShowsNoByteRaw) {
  // The DOS name is PC text; the path Linux text, UTF-8 kept; control bytes
  // of either, in a drive's directory too, show as glyphs.
  const FileDetail detail{"C:\\\x1b[2J\\\x82T\\X", "/srv/\x1b]0;t\x07/d\xc3\xb6s/\x82T/X", ENOENT,
                          ""};
  EXPECT_EQ(detail.DiagnosticLine(),
            "plux: C:\\\u2190[2J\\\u00e9T\\X (/srv/\u2190]0;t\u2022/d\u00f6s/\u00e9T/X): No such "
            "file or directory");
  const FileDetail reason{
      "\x9b"
      "2J",
      "", 0, "why\x1b[2J"};
  EXPECT_EQ(reason.DiagnosticLine(), "plux: \u00a22J: why\u2190[2J");
}

}  // namespace
}  // namespace plux
