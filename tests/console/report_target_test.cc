#include "console/report_target.h"

#include <gtest/gtest.h>

#include <string>

#include "support/report_capture.h"

namespace plux {
namespace {

// Keys already typed; -1 once they are used up.
class TypedKeys : public KeyByteSource {
 public:
  explicit TypedKeys(std::string keys) : keys_(std::move(keys)) {}
  int Next() override { return at_ < keys_.size() ? static_cast<unsigned char>(keys_[at_++]) : -1; }
  int NextWithin(int) override { return Next(); }
  size_t used() const { return at_; }

 private:
  std::string keys_;
  size_t at_ = 0;
};

// A console drawn as plain text, with the keys given.
struct TestConsole {
  explicit TestConsole(std::string keys)
      : terminal(-1, -1),
        keys(std::move(keys)),
        console(terminal, sink, this->keys, {false, false, 25}) {}
  Terminal terminal;
  StringSink sink;
  TypedKeys keys;
  Console console;
};

const std::string kSeparator(74, '-');
const std::string kPrompt = "Press any key to continue...";
const std::string kErase = std::string(28, '\b') + std::string(28, ' ') + std::string(28, '\b');

TEST(ReportTargetTest, SectionBreakPausesOnlyForExactlyScrn) {
  const struct {
    const char* name;
    bool pauses;
  } cases[] = {{"SCRN:", true}, {"Scrn:", false}, {"SCRN: ", false}, {"scrn:x", false}};
  for (const auto& c : cases) {
    TestConsole test("k");
    auto report = ReportTarget::Open(c.name, test.console, testing::FilesIn("/nonexistent"));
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
  auto report = ReportTarget::Open("SCRN:", test.console, testing::FilesIn("/nonexistent"));
  report->SectionBreak();
  report->SectionBreak();
  report->Close();
  EXPECT_EQ(test.sink.bytes(),
            kSeparator + "\n" + kPrompt + kErase + kSeparator + "\n" + kPrompt + kErase);
}

TEST(ReportTargetTest, FileTargetNamingRulesAndDevices) {
  TestConsole test("");
  const auto files = testing::FilesIn("/nonexistent-dir");
  EXPECT_TRUE(testing::RaisesFatal([&] { ReportTarget::Open("", test.console, files); },
                                   ErrorCode::kBadFileNameOrNumber));
  EXPECT_TRUE(testing::RaisesFatal([&] { ReportTarget::Open("OUT?.TXT", test.console, files); },
                                   ErrorCode::kBadFileName));
  EXPECT_TRUE(testing::RaisesFatal([&] { ReportTarget::Open("OUT.TXT", test.console, files); },
                                   ErrorCode::kPathNotFound));
  // The null device takes the report and writes nowhere.
  for (const char* name : {"NUL", "nul:"}) {
    auto report = ReportTarget::Open(name, test.console, files);
    report->Write("gone");
    report->Close();
  }
  EXPECT_EQ(test.sink.bytes(), "");
}

}  // namespace
}  // namespace plux
