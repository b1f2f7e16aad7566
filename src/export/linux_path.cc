/*
 * Turns a DOS path into an absolute Linux one in steps, the first that fails returning no path and
 * its reason.
 */
#include "export/linux_path.h"

#include <filesystem>

#include "export/export_text.h"
#include "platform/ascii.h"

namespace plux {

LinuxPath MapDosPath(std::string_view dos, const DosFileSystem& files, std::string_view directory) {
  if (dos.empty()) return {std::nullopt, "is not set"};
  // Tested before TryResolve so that the reason can name the variable to set: d:\mail without a
  // root gives PLUX_DRIVE_D.
  if (dos.size() >= 2 && dos[1] == ':' && IsAsciiLetter(dos[0]) && !files.DriveRoot(dos[0])) {
    const char drive = AsciiUpper(dos[0]);
    return {std::nullopt, std::string("has drive ") + drive +
                              ":, which has no directory; set PLUX_DRIVE_" + drive};
  }
  const std::optional<std::string> mapped = files.TryResolve(dos);
  if (!mapped) return {std::nullopt, "is not a valid DOS name"};
  // An absolute mapped path replaces the directory in this join. The loop then strips trailing
  // slashes but keeps a lone "/".
  std::string path =
      (std::filesystem::path(directory) / std::filesystem::path(*mapped)).lexically_normal();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (!IsPlainLinuxText(path)) {
    return {std::nullopt, "maps to a Linux path that is not UTF-8 text without controls"};
  }
  return {std::move(path), {}};
}

}  // namespace plux
