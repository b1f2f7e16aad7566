// The shapes of report lines that every section writes: a heading, and a
// 22-character label followed by its value cut to 54 characters.
#pragma once

#include <string_view>

#include "config/read_field.h"
#include "console/report_target.h"

namespace plux {

// A printed value cut to its first 54 characters.
inline constexpr size_t kDisplayWidth = 54;
inline std::string_view DisplayCut(std::string_view text) { return text.substr(0, kDisplayWidth); }

inline void WriteHeading(ReportTarget& report, std::string_view heading) {
  report.Write(heading);
  report.EndLine();
}

// Label and value are separate writes, as the screen's fit test expects.
inline void WriteLabelled(ReportTarget& report, std::string_view label, std::string_view value) {
  report.Write(label);
  report.Write(DisplayCut(value));
  report.EndLine();
}

}  // namespace plux
