/*
 * Runs report code against memory and returns what it wrote as lines. SectionLines puts the test's
 * bytes in a real file and walks it through LinesOnBothChannels, which draws the same report on a
 * byte stream and on a screen and compares the two. RaisesFatal checks the error path instead.
 */
#include "support/report_capture.h"

#include <algorithm>

#include "config/file_names.h"
#include "report/report_run.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux::testing {

std::vector<std::string> CapturedReport::lines() {
  const std::string all = bytes();
  std::vector<std::string> result;
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find("\r\n", start);
    // A last line without CR LF is marked so that a comparison fails on it: "A\r\n\r\nB" gives
    // "A", "" and "B<no line end>". Empty output gives no lines.
    if (end == std::string::npos) {
      result.push_back(all.substr(start) + "<no line end>");
      break;
    }
    result.push_back(all.substr(start, end - start));
    start = end + 2;
  }
  return result;
}

std::vector<std::string> SectionLines(ConfigFileId file, const ConfigBytes& bytes,
                                      const ConferenceNames* names) {
  TestDir dir;
  // An id other than echo areas or links gets the uplink file name.
  const std::string_view file_name = file == ConfigFileId::kEchoAreas ? kEchoAreaFileName
                                     : file == ConfigFileId::kLinks   ? kLinkFileName
                                                                      : kUplinkFileName;
  bytes.WriteTo(dir / std::string(file_name));
  const DosFileSystem files = FilesIn(dir.path());
  // The lambda runs twice, once for each channel, so it builds a fresh writer each time and
  // carries no state over.
  std::vector<std::string> lines = LinesOnBothChannels([&](ReportTarget& report) {
    ReportWriter writer(report, files);
    if (names != nullptr) writer.OnConferences(*names);
    WalkFile(file, files, WalkPolicy::Report(), writer);
  });
  // The break after the section is a row of 74 dashes; it is dropped so that tests list the
  // section alone.
  if (!lines.empty() && lines.back() == std::string(74, '-')) lines.pop_back();
  return lines;
}

std::vector<std::string> LinesOnBothChannels(const std::function<void(ReportTarget&)>& write) {
  CapturedReport report;
  write(report.target());
  const std::vector<std::string> lines = report.lines();

  CapturedScreen screen;
  write(screen.target());
  const bool rows_fit = std::all_of(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.size() <= 80; });
  // One line over 80 bytes skips the whole screen comparison, because the screen splits such a
  // line and ScreenOf would have to expect that.
  if (rows_fit) {
    EXPECT_EQ(screen.text(), ScreenOf(lines)) << "on the screen";
  }
  return lines;
}

std::string ScreenOf(const std::vector<std::string>& lines) {
  StringSink sink;
  Screen screen(sink, ScreenStyle{false, false, 25});
  for (const std::string& line : lines) {
    screen.Write(line);
    screen.EndLine();
  }
  screen.Flush();
  return sink.bytes();
}

::testing::AssertionResult RaisesFatal(const std::function<void()>& run, ErrorCode expected) {
  // An exception of another type is not caught here and goes on to the caller.
  try {
    run();
  } catch (const FatalError& error) {
    if (error.code() == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "raised \"" << ErrorMessage(error.code())
                                         << "\" instead of \"" << ErrorMessage(expected) << "\"";
  }
  return ::testing::AssertionFailure()
         << "raised no error; expected \"" << ErrorMessage(expected) << "\"";
}

}  // namespace plux::testing
