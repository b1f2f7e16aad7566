// Runs report code in-process into memory, and checks for fatal errors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/conference_names.h"
#include "config/walk.h"
#include "console/output_file.h"
#include "console/report_target.h"
#include "console/screen.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/fd_sink.h"
#include "support/config_builder.h"
#include "support/string_sink.h"

namespace plux::testing {

// A file-like report target whose bytes stay in memory.
class CapturedReport {
 public:
  CapturedReport() {
    auto sink = std::make_unique<StringSink>();
    sink_ = sink.get();
    target_ = ReportTarget::ForOutput(std::make_unique<OutputFile>(std::move(sink)));
  }
  ReportTarget& target() { return *target_; }
  // The bytes written so far, flushed.
  std::string bytes() {
    target_->Close();
    return sink_->bytes();
  }
  // The lines written, without their CR LF.
  std::vector<std::string> lines();

 private:
  StringSink* sink_;
  std::unique_ptr<ReportTarget> target_;
};

// A report drawn on a screen of plain text (no cursor codes, no colours),
// whose bytes stay in memory.
class CapturedScreen {
 public:
  CapturedScreen()
      : screen_(sink_, ScreenStyle{false, false, 25}), target_(ReportTarget::ForScreen(screen_)) {}
  ReportTarget& target() { return *target_; }
  // What the screen shows so far: rows end in "\n".
  std::string text() {
    target_->Close();
    return sink_.bytes();
  }

 private:
  StringSink sink_;
  Screen screen_;
  std::unique_ptr<ReportTarget> target_;
};

// What `lines` look like on that screen when each is written whole and
// ended: the screen's view of a report made of exactly these lines.
std::string ScreenOf(const std::vector<std::string>& lines);

// Runs `write` on a byte stream and on the screen, and returns the lines
// of the byte stream. The screen must show the same lines, where each fits
// on a row (a longer one is split by the screen's own rules).
std::vector<std::string> LinesOnBothChannels(const std::function<void(ReportTarget&)>& write);

// DOS names relative to `dir`, with no drives.
inline DosFileSystem FilesIn(const std::filesystem::path& dir) {
  return DosFileSystem(dir.string(), {});
}

// Writes `bytes` as the file of `file` into a fresh directory, walks it with
// the report's writer and returns the lines of its section (without the
// break that follows it) on a byte stream; echo areas show `names`. The walk
// is also drawn on the screen, which must show those lines (when each fits
// on a row).
std::vector<std::string> SectionLines(ConfigFileId file, const ConfigBytes& bytes,
                                      const ConferenceNames* names = nullptr);

// Runs `run` and returns the code of the fatal error it raised.
::testing::AssertionResult RaisesFatal(const std::function<void()>& run, ErrorCode expected);

}  // namespace plux::testing
