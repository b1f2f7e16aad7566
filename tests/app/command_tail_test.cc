#include "app/command_tail.h"

#include <gtest/gtest.h>

namespace plux {
namespace {

TEST(CommandTailTest, TargetNameRules) {
  const struct {
    const char* tail;
    const char* name;
  } cases[] = {
      {"  report.txt", "REPORT.TXT"},
      {"scrn:", "SCRN:"},
      {"SCRN: ", "SCRN: "},        // trailing blanks stay
      {"\tout.txt", "\tOUT.TXT"},  // only blanks are skipped
      {"   ", ""},                 // interactive mode
      {"", ""},
      {"c:\\fido\\\x82t\xe9.txt", "C:\\FIDO\\\x82T\xe9.TXT"},  // only a to z change
  };
  for (const auto& c : cases) EXPECT_EQ(TargetNameFromTail(c.tail), c.name) << c.tail;
}

}  // namespace
}  // namespace plux
