#include "console/stream_output.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/signals.h"

namespace plux {
namespace {

// Bytes of code 32 and above.
int PrintableBytes(std::string_view text) {
  int printable = static_cast<int>(text.size());
  if (HasControlBytes(text)) {
    for (const char c : text) printable -= static_cast<unsigned char>(c) < 32;
  }
  return printable;
}

}  // namespace

int StreamOutput::column() {
  // Counts only what was written since the column was last asked for.
  counted_column_ +=
      PrintableBytes(std::string_view(out_.data() + counted_, out_.size() - counted_));
  counted_ = out_.size();
  return counted_column_;
}

void StreamOutput::Flush() {
  column();
  counted_ = 0;
  out_.Flush();
}

void StreamOutput::WriteLarge(std::string_view text) {
  Flush();
  if (text.size() > out_.free_size()) {
    counted_column_ += PrintableBytes(text);
    out_.Append(text);  // larger than the buffer: written straight through
  } else {
    Write(text);
  }
}

void StreamOutput::EndLine() {
  Write("\r\n");
  counted_ = out_.size();
  counted_column_ = 0;
  // A long report to a file writes without ever waiting; look for Ctrl-C here.
  ThrowIfStopRequested();
}

void StreamOutput::TabTo(int column) { TabTo(column, this->column()); }

void StreamOutput::TabTo(int column, int current) {
  const int target = std::max(column, 1) - 1;
  if (current > target) {
    EndLine();
    current = 0;
  }
  // Blanks are set in place a whole piece at a time (a store of known size),
  // and as many of them kept as are needed.
  constexpr size_t kPiece = 64;
  for (size_t left = static_cast<size_t>(std::max(target - current, 0)); left > 0;) {
    const size_t size = std::min(left, kPiece);
    std::memset(Reserve(kPiece), ' ', kPiece);
    Commit(size);
    left -= size;
  }
}

}  // namespace plux
