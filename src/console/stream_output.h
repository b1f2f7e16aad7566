// Report text as a byte stream, for files and the printer: every byte goes out
// unchanged, lines end in CR LF, and there is no line width. The column counts
// the bytes of code 32 and above since the last line end, for tabs.
#pragma once

#include <string_view>

#include "console/text_output.h"
#include "platform/fd_sink.h"

namespace plux {

// Buffered, unwrapped text with CR LF line ends.
class StreamOutput : public TextOutput {
 public:
  explicit StreamOutput(ByteSink& sink) : out_(sink) {}

  void Write(std::string_view text) override;
  void EndLine() override;
  void TabTo(int column) override;
  void Flush() override { out_.Flush(); }

  int column() const { return column_; }

 private:
  BufferedWriter out_;
  int column_ = 0;
};

}  // namespace plux
