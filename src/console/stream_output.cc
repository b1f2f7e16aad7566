#include "console/stream_output.h"

#include <algorithm>

#include "platform/signals.h"

namespace plux {

void StreamOutput::Write(std::string_view text) {
  out_.Append(text);
  column_ += static_cast<int>(std::count_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; }));
}

void StreamOutput::EndLine() {
  out_.Append("\r\n");
  column_ = 0;
  // A long report to a file writes without ever waiting; look for Ctrl-C here.
  ThrowIfStopRequested();
}

void StreamOutput::TabTo(int column) {
  const int target = std::max(column, 1) - 1;
  if (column_ > target) EndLine();
  while (column_ < target) {
    out_.Append(' ');
    ++column_;
  }
}

}  // namespace plux
