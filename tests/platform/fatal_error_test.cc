#include "platform/fatal_error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace plux
