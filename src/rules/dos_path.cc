#include "rules/dos_path.h"

#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"

namespace plux {

MappedPath MapDosPath(std::string_view dos, const DosFileSystem& files) {
  if (dos.empty()) return {PathFault::kNotSet, {}, 0};
  const bool has_drive = dos.size() >= 2 && dos[1] == ':' && IsAsciiLetter(dos[0]);
  if (has_drive && !files.DriveRoot(dos[0])) {
    return {PathFault::kUnmappedDrive, {}, AsciiUpper(dos[0])};
  }
  if (!has_drive && (dos[0] == '\\' || dos[0] == '/')) {
    return {PathFault::kRootedWithoutDrive, {}, 0};
  }
  std::optional<std::string> mapped = files.TryResolve(dos);
  if (!mapped) return {PathFault::kBadDosName, {}, 0};
  const PathFault fault =
      ShownAsLinuxText(*mapped) == *mapped ? PathFault::kNone : PathFault::kNotUtf8;
  return {fault, std::move(*mapped), 0};
}

std::string AbsolutePath(std::string_view mapped, std::string_view directory) {
  std::string path;
  std::string_view rest = mapped;
  if (!mapped.starts_with('/')) {
    if (directory.empty()) return {};
    path = directory;
  }
  while (rest.starts_with("./")) rest.remove_prefix(2);
  if (rest == ".") rest = {};
  if (!path.empty() && !rest.empty() && !path.ends_with('/')) path += '/';
  path += rest;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string TooLongReason(size_t bytes, const FieldLimit& field, std::string_view reader) {
  std::string reason = "maps to a Linux path of ";
  AppendDecimal(bytes, reason);
  reason += " bytes, more than the ";
  AppendDecimal(field.bytes, reason);
  reason += " that ";
  reason += reader;
  reason += " keeps";
  return reason;
}

}  // namespace plux
