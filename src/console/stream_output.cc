#include "console/stream_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/signals.h"

namespace plux {
namespace {

// Whether any byte is below 32, eight bytes at a time: (w - 0x20..) & ~w &
// 0x80.. is non-zero exactly when some byte of w is below 0x20.
bool HasControlBytes(std::string_view text) {
  constexpr uint64_t kThirtyTwos = 0x2020202020202020ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  uint64_t found = 0;
  size_t i = 0;
  const auto check = [&](size_t at) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    found |= (word - kThirtyTwos) & ~word & kHighBits;
  };
  if (text.size() < 8) {
    for (; i < text.size(); ++i) found |= static_cast<unsigned char>(text[i]) < 32;
    return found != 0;
  }
  for (; i + 8 <= text.size(); i += 8) check(i);
  if (i < text.size()) check(text.size() - 8);  // the last word again, overlapping
  return found != 0;
}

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

void StreamOutput::TabTo(int column) {
  const int target = std::max(column, 1) - 1;
  int current = this->column();
  if (current > target) {
    EndLine();
    current = 0;
  }
  static constexpr std::string_view kBlanks = "                                ";
  for (int left = target - current; left > 0; left -= static_cast<int>(kBlanks.size())) {
    Write(kBlanks.substr(0, static_cast<size_t>(std::min<int>(left, kBlanks.size()))));
  }
}

}  // namespace plux
