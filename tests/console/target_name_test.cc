#include "console/target_name.h"

#include <gtest/gtest.h>

namespace plux {
namespace {

TEST(TargetNameTest, DeviceNamesAndFiles) {
  const struct {
    const char* name;
    TargetKind kind;
  } cases[] = {
      {"SCRN:", TargetKind::kScreen},
      {"scrn:x", TargetKind::kScreen},
      {"SCRN", TargetKind::kFile},
      {"PRN", TargetKind::kPrinter},
      {"prn:", TargetKind::kPrinter},
      {"LPT3:", TargetKind::kPrinter},
      {"LPT4", TargetKind::kFile},
      {"NUL", TargetKind::kNull},
      {"nul:", TargetKind::kNull},
      {"NULX", TargetKind::kFile},
      {"NUL::", TargetKind::kFile},
      {"ABC", TargetKind::kFile},
      {"", TargetKind::kFile},
      {":", TargetKind::kFile},
      {"-", TargetKind::kStandardOutput},
      {"-:", TargetKind::kFile},
      {"--", TargetKind::kFile},
      {"/DEV/STDOUT", TargetKind::kStandardOutput},
      {"/dev/stdout", TargetKind::kStandardOutput},
      {"/dev/stdout:", TargetKind::kFile},
      {"/DEV/FD/1", TargetKind::kStandardOutput},
      {"/dev/fd/1:", TargetKind::kFile},  // only DOS device names take a colon
      {"/dev/fd/10", TargetKind::kFile},
      {"con", TargetKind::kStandardOutput},
      {"CON:", TargetKind::kStandardOutput},
      {"CONFIG", TargetKind::kFile},
      {"AUX", TargetKind::kUnavailableDevice},
      {"aux:", TargetKind::kUnavailableDevice},
      {"COM1", TargetKind::kUnavailableDevice},
      {"com4:", TargetKind::kUnavailableDevice},
      {"COM5", TargetKind::kFile},
      {"COM", TargetKind::kFile},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfTarget(c.name), c.kind) << c.name;
}

TEST(TargetNameTest, OnlyExactScrnPauses) {
  // The pause needs the exact capitals and nothing after the colon, though "Scrn:" is still the
  // screen.
  EXPECT_TRUE(ChooseTarget("SCRN:").pauses);
  EXPECT_FALSE(ChooseTarget("Scrn:").pauses);
  EXPECT_FALSE(ChooseTarget("SCRN: ").pauses);
  EXPECT_EQ(ChooseTarget("Scrn:").kind, TargetKind::kScreen);
}

}  // namespace
}  // namespace plux
