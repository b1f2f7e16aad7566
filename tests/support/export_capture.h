// What an export writes, caught in memory, for tests that drive a format's
// visitor with decoded values: the text and its lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/fd_sink.h"
#include "support/string_sink.h"

namespace plux::testing {

class ExportCapture {
 public:
  BufferedWriter& writer() { return writer_; }

  // Everything written so far.
  const std::string& Text() {
    writer_.Flush();
    return sink_.bytes();
  }

  // The lines of Text(), without their line ends.
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    std::istringstream stream(Text());
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
  }

  // The lines that are not comments (which begin with `marker`).
  std::vector<std::string> Settings(char marker) {
    std::vector<std::string> settings;
    for (std::string& line : Lines()) {
      if (!line.starts_with(marker)) settings.push_back(std::move(line));
    }
    return settings;
  }

 private:
  StringSink sink_;
  BufferedWriter writer_{sink_};
};

}  // namespace plux::testing
