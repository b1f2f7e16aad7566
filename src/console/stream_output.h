// Report text as a byte stream, for files and the printer: every byte goes out
// unchanged, lines end in CR LF, and there is no line width. The column counts
// the bytes of code 32 and above since the last line end, for tabs.
#pragma once

#include <cstring>
#include <string_view>

#include "console/text_output.h"
#include "platform/fd_sink.h"

namespace plux {

// Buffered, unwrapped text with CR LF line ends.
class StreamOutput final : public TextOutput {
 public:
  explicit StreamOutput(ByteSink& sink) : out_(sink) {}

  // The report writes millions of short items, so a write is a plain copy;
  // the column is worked out only when a tab needs it.
  void Write(std::string_view text) override {
    if (text.size() > out_.free_size()) {
      WriteLarge(text);
      return;
    }
    if (text.size() == 1) {
      *out_.free_space() = text[0];  // the blank after each address
    } else if (!text.empty()) {      // an empty view may have no data to copy from
      std::memcpy(out_.free_space(), text.data(), text.size());
    }
    out_.Commit(text.size());
  }
  void EndLine() override;
  void TabTo(int column) override;
  // TabTo, for a caller that knows the current column (0-based) itself.
  void TabTo(int column, int current);
  void Flush() override;

  int column();

  // Room for `size` bytes (at most a block) at the end of the buffer, for
  // text made in place; Commit then says how many of them were used.
  char* Reserve(size_t size) {
    if (size > out_.free_size()) Flush();
    return out_.free_space();
  }
  void Commit(size_t size) { out_.Commit(size); }

 private:
  void WriteLarge(std::string_view text);

  BufferedWriter out_;
  // The column is known up to this point of the buffer.
  size_t counted_ = 0;
  int counted_column_ = 0;
};

}  // namespace plux
