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

}  // namespace
}  // namespace plux
