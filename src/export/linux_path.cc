#include "export/linux_path.h"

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
      return {std::nullopt, std::string(kNotUtf8Reason)};
  }
  std::string path = AbsolutePath(mapped.path, directory);
  if (path.empty()) {
    return {std::nullopt,
            "is relative, and the directory the configuration was read in could not be named"};
  }
  if (!Fits(field, path)) return {std::nullopt, TooLongReason(path.size(), field, reader.reader)};
  return {std::move(path), {}};
}

}  // namespace plux
