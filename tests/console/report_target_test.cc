#include "console/report_target.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/report_capture.h"
#include "support/string_sink.h"
#include "support/test_dir.h"
#include "support/typed_keys.h"

namespace plux {
namespace {

// The report's bytes as a file gets them, the printer through its text filter.
const OutputStyles kPcBytes{.file = StreamStyle::PcFile(), .printer_raw = false};

// A console drawn as plain text, with the keys given.
struct TestConsole {
  // The parameter hides the member and has been moved from by the time console is built, so
  // this->keys is needed to reach the member.
  explicit TestConsole(std::string keys)
      : terminal(-1, -1),
        keys(std::move(keys)),
        console(terminal, sink, this->keys, {false, false, 25}) {}
  Terminal terminal;
  StringSink sink;
  testing::TypedKeys keys;
  // Members are initialized in the order of declaration, so console must stay below the terminal,
  // sink and keys it is given.
  Console console;
};

const std::string kSeparator(74, '-');
const std::string kPrompt = "Press any key to continue...";
// The prompt is 28 characters long: step back over it, blank it, step back again. A change to
// kPrompt must change all three counts.
const std::string kErase = std::string(28, '\b') + std::string(28, ' ') + std::string(28, '\b');

TEST(ReportTargetTest, SectionBreakPausesOnlyForExactlyScrn) {
  const struct {
    const char* name;
    bool pauses;
  } cases[] = {{"SCRN:", true}, {"Scrn:", false}, {"SCRN: ", false}, {"scrn:x", false}};
  for (const auto& c : cases) {
    TestConsole test("k");
    auto report = ReportTarget::Open(ChooseTarget(c.name), test.console,
                                     testing::FilesIn("/nonexistent"), kPcBytes);
    report->SectionBreak();
    report->Write("Next");
    report->Close();
    const std::string expected = kSeparator + "\n" + (c.pauses ? kPrompt + kErase : "") + "Next";
    EXPECT_EQ(test.sink.bytes(), expected) << c.name;
    EXPECT_EQ(test.keys.used(), c.pauses ? 1u : 0u) << c.name;
  }
}

TEST(ReportTargetTest, PauseGoesOnAtOnceWhenInputHasEnded) {
  TestConsole test("");
  auto report = ReportTarget::Open(ChooseTarget("SCRN:"), test.console,
                                   testing::FilesIn("/nonexistent"), kPcBytes);
  report->SectionBreak();
  report->SectionBreak();
  report->Close();
  EXPECT_EQ(test.sink.bytes(),
            kSeparator + "\n" + kPrompt + kErase + kSeparator + "\n" + kPrompt + kErase);
}

TEST(ReportTargetTest, FileTargetNamingRulesAndDevices) {
  TestConsole test("");
  const auto files = testing::FilesIn("/nonexistent-dir");
  EXPECT_TRUE(testing::RaisesFatal(
      [&] { ReportTarget::Open(ChooseTarget(""), test.console, files, kPcBytes); },
      ErrorCode::kBadFileNameOrNumber));
  EXPECT_TRUE(testing::RaisesFatal(
      [&] { ReportTarget::Open(ChooseTarget("OUT?.TXT"), test.console, files, kPcBytes); },
      ErrorCode::kBadFileName));
  EXPECT_TRUE(testing::RaisesFatal(
      [&] { ReportTarget::Open(ChooseTarget("OUT.TXT"), test.console, files, kPcBytes); },
      ErrorCode::kPathNotFound));
  // The null device takes the report and writes nowhere: no file of its name,
  // and nothing on the console.
  testing::TestDir dir;
  for (const char* name : {"NUL", "nul:"}) {
    auto report = ReportTarget::Open(ChooseTarget(name), test.console, testing::FilesIn(dir.path()),
                                     kPcBytes);
    report->Write("gone");
    report->Close();
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(test.sink.bytes(), "");
}

}  // namespace
}  // namespace plux
