// Runs report code in-process into memory, and checks for fatal errors.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/fatal_error.h"
#include "console/report_target.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"
#include "support/config_builder.h"

namespace plux::testing {

// A file-like report target whose bytes stay in memory.
class CapturedReport {
 public:
  CapturedReport() {
    auto sink = std::make_unique<StringSink>();
    sink_ = sink.get();
    target_ = ReportTarget::ForSink("REPORT.TXT", std::move(sink));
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

// DOS names relative to `dir`, with no drives.
inline DosFileSystem FilesIn(const std::filesystem::path& dir) {
  return DosFileSystem(dir.string(), {});
}

// Writes `bytes` as `file_name` into a fresh directory, runs `section` on
// it and returns the lines it wrote.
std::vector<std::string> SectionLines(
    const std::string& file_name, const ConfigBytes& bytes,
    const std::function<void(ReportTarget&, const DosFileSystem&)>& section);

// Runs `run` and returns the code of the fatal error it raised.
::testing::AssertionResult RaisesFatal(const std::function<void()>& run, ErrorCode expected);

}  // namespace plux::testing
