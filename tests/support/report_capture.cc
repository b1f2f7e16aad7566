#include "support/report_capture.h"

#include "support/test_dir.h"

namespace plux::testing {

std::vector<std::string> CapturedReport::lines() {
  const std::string all = bytes();
  std::vector<std::string> result;
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find("\r\n", start);
    if (end == std::string::npos) {
      result.push_back(all.substr(start) + "<no line end>");
      break;
    }
    result.push_back(all.substr(start, end - start));
    start = end + 2;
  }
  return result;
}

std::vector<std::string> SectionLines(
    const std::string& file_name, const ConfigBytes& bytes,
    const std::function<void(ReportTarget&, const DosFileSystem&)>& section) {
  TestDir dir;
  bytes.WriteTo(dir / file_name);
  CapturedReport report;
  section(report.target(), FilesIn(dir.path()));
  return report.lines();
}

::testing::AssertionResult RaisesFatal(const std::function<void()>& run, ErrorCode expected) {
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
