#include "export/linux_path.h"

#include "platform/decimal.h"
#include "platform/shown_text.h"
#include "rules/dos_path.h"

namespace plux {

std::string PathNote(std::string_view label, std::string_view dos, std::string_view reason,
                     std::string_view consequence) {
  std::string note(label);
  if (!dos.empty()) {
    note += ' ';
    AppendShownAsPcText(dos, note);
  }
  note += ' ';
  note += reason;
  note += "; ";
  note += consequence;
  return note;
}

LinuxPath ExportPath(std::string_view dos, const DosFileSystem& files, std::string_view directory,
                     const ReaderLimits& reader, const FieldLimit& field) {
  const MappedPath mapped = MapDosPath(dos, files);
  switch (mapped.fault) {
    case PathFault::kNone:
      break;
    case PathFault::kNotSet:
      return {std::nullopt, "is not set"};
    case PathFault::kUnmappedDrive:
      return {std::nullopt, std::string("has drive ") + mapped.drive +
                                ":, which has no directory; set PLUX_DRIVE_" + mapped.drive};
    case PathFault::kRootedWithoutDrive:
      return {std::nullopt,
              "begins at the root of no drive, which has no directory here; give it a drive "
              "letter"};
    case PathFault::kBadDosName:
      return {std::nullopt, "is not a valid DOS name"};
    case PathFault::kNotUtf8:
      return {std::nullopt, "maps to a Linux path that is not UTF-8 text without controls"};
  }
  std::string path = AbsolutePath(mapped.path, directory);
  if (path.empty()) {
    return {std::nullopt,
            "is relative, and the directory the configuration was read in could not be named"};
  }
  if (!Fits(field, path)) {
    std::string reason = "maps to a Linux path of ";
    AppendDecimal(path.size(), reason);
    reason += " bytes, more than the ";
    AppendDecimal(field.bytes, reason);
    reason += " that ";
    reason += reader.reader;
    reason += " keeps";
    return {std::nullopt, std::move(reason)};
  }
  return {std::move(path), {}};
}

}  // namespace plux
