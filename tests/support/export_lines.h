// What a reader would stumble on in an export's text, judged by the reader's
// row of reader_limits.h, for the tests and the fuzzer that run every format.
#pragma once

#include <string>
#include <string_view>

#include "platform/shown_text.h"
#include "rules/reader_limits.h"

namespace plux::testing {

// Empty when every line of `text` ends in LF, is UTF-8 without a control
// character, is no longer than the reader reads whole, and, unless it is a
// comment, closes every quoted value and escapes in it only what the reader
// unescapes (binkd: every "%" doubled, in quotes or not); else what is wrong,
// with the line.
inline std::string ExportTextFault(std::string_view text, const ReaderLimits& limits) {
  if (!text.empty() && !text.ends_with('\n')) return "the last line has no line end";
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
    const std::string_view line = text.substr(start, end - start);
    const std::string shown(line);
    if (limits.line_bytes != kNoLineLimit && line.size() > limits.line_bytes) {
      return "a line of " + std::to_string(line.size()) + " bytes: " + shown.substr(0, 80);
    }
    if (LinuxTextAsUtf8(line) != line) return "not UTF-8: " + shown;
    if (ShownAsLinuxText(line) != line) return "a control character: " + shown;
    if (line.starts_with(limits.comment)) continue;
    if (limits.quoting == Quoting::kNone) continue;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '%' && limits.quoting == Quoting::kBackslashPercent) {
        if (i + 1 == line.size() || line[i + 1] != '%') return "a single %: " + shown;
        ++i;
      } else if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && quoted) {
        if (i + 1 == line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
          return "a backslash that escapes nothing: " + shown;
        }
        ++i;
      } else if (c == '\\') {
        return "a backslash outside quotes: " + shown;
      }
    }
    if (quoted) return "an unclosed quote: " + shown;
  }
  return {};
}

}  // namespace plux::testing
