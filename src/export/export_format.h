// The export formats by name, as --export=FORMAT takes them: one table, which
// the usage text, the error for an unknown name and the manual page follow.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "rules/reader_limits.h"

namespace plux {

enum class ExportFormat { kBinkd, kCrashMail, kAreasBbs, kFidoconfig };

struct ExportFormatInfo {
  ExportFormat format;
  std::string_view name;       // as given after --export=
  std::string_view summary;    // what the file is, in a few words
  const ReaderLimits* limits;  // what its reader takes, which its writer holds to
};

inline constexpr std::array kExportFormats = {
    ExportFormatInfo{ExportFormat::kBinkd, "binkd",
                     "a binkd configuration, for binkd FILE", &kBinkdLimits},
    ExportFormatInfo{ExportFormat::kCrashMail, "crashmail", "a CrashMail II configuration",
                     &kCrashMailLimits},
    ExportFormatInfo{ExportFormat::kAreasBbs, "areas.bbs", "an AREAS.BBS area list",
                     &kAreasBbsLimits},
    ExportFormatInfo{ExportFormat::kFidoconfig, "fidoconfig",
                     "a fidoconfig main file, for hpt and the Husky programs", &kFidoconfigLimits},
};

// The format named `name` exactly, if there is one.
constexpr std::optional<ExportFormat> FindExportFormat(std::string_view name) {
  for (const ExportFormatInfo& info : kExportFormats) {
    if (info.name == name) return info.format;
  }
  return std::nullopt;
}

// "binkd, crashmail, areas.bbs, fidoconfig".
inline std::string ExportFormatNames() {
  std::string names;
  for (const ExportFormatInfo& info : kExportFormats) {
    if (!names.empty()) names += ", ";
    names += info.name;
  }
  return names;
}

}  // namespace plux
