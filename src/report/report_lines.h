// The shapes of report lines that every section writes: a heading, and a
// 22-character label followed by its value cut to 54 characters.
#pragma once

#include <cstring>
#include <string_view>

#include "console/report_target.h"

namespace plux {

// A printed value cut to its first 54 characters.
inline constexpr size_t kDisplayWidth = 54;
inline std::string_view DisplayCut(std::string_view text) { return text.substr(0, kDisplayWidth); }

// A report label: the field's name, full stops up to 20 characters, then a
// colon and a blank ("Sysop Name..........: ").
class Label {
 public:
  static constexpr size_t kWidth = 22;
  // `name` and `more` (" Compress") together are at most 20 characters.
  explicit Label(std::string_view name, std::string_view more = {}) {
    std::memset(text_, '.', kWidth - 2);
    std::memcpy(text_, name.data(), name.size());
    if (!more.empty()) std::memcpy(text_ + name.size(), more.data(), more.size());
    text_[kWidth - 2] = ':';
    text_[kWidth - 1] = ' ';
  }
  std::string_view view() const { return {text_, kWidth}; }

 private:
  char text_[kWidth];
};

inline void WriteHeading(ReportTarget& report, std::string_view heading) {
  report.Write(heading);
  report.EndLine();
}

// Label, value and line end in one call; on the screen label and value are
// still separate writes, as its fit test expects.
inline void WriteLabelled(ReportTarget& report, std::string_view label, std::string_view value) {
  report.WriteLine(label, DisplayCut(value));
}

}  // namespace plux
