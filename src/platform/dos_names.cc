/*
 * Turns DOS file names into Linux paths, allowing for drive letters, both separators and any
 * letter case. Map does the work: it checks the name, picks a starting directory, then matches the
 * components in turn against the disk. Resolve makes a failure fatal, while TryResolve and
 * IdentityOf return nothing. Drive roots are read from the environment when FromEnvironment builds
 * the object, so a variable changed later has no effect on it.
 */
#include "platform/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "platform/ascii.h"
#include "platform/fatal_error.h"

namespace plux {
namespace {

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && IsAsciiLetter(name[0]);
}

// By lstat, so a symbolic link counts as an entry even when its target is gone.
bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `dir` that is `component` but for letter case: the first one in
// sorted order, or nothing.
std::optional<std::string> MatchIgnoringCase(const std::string& dir, std::string_view component) {
  DIR* stream = opendir(dir.empty() ? "." : dir.c_str());
  if (stream == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(stream)) {
    const std::string_view entry_name(entry->d_name);
    // readdir gives entries in no fixed order; keeping the smallest name makes the choice the same
    // on each run. With "Data" and "DATA" both there, "data" finds "DATA".
    if (EqualIgnoringAsciiCase(entry_name, component) && (!best || entry_name < *best)) {
      best = std::string(entry_name);
    }
  }
  closedir(stream);
  return best;
}

// The naming rule a name breaks, if any.
std::optional<ErrorCode> DosNameError(std::string_view name) {
  if (name.empty()) return ErrorCode::kBadFileNameOrNumber;
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32) return ErrorCode::kBadFileName;
    switch (c) {
      case '"':
      case '+':
      case ',':
      case ';':
      case '<':
      case '=':
      case '>':
      case '[':
      case ']':
      case '|':
      case '*':
      case '?':
        return ErrorCode::kBadFileName;
      case ':':
        // A colon passes only as the second character after a letter: "C:X" is accepted, "AB:X"
        // and "1:X" are not.
        if (i != 1 || !IsAsciiLetter(name[0])) return ErrorCode::kBadFileName;
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

void CheckDosName(std::string_view name, CallSite where) {
  if (const auto error = DosNameError(name)) {
    if (name.empty()) RaiseFatal(*error, where);  // nothing to name
    RaiseFileFatal(*error, FileDetail{std::string(name), "", 0, "not a valid DOS file name"},
                   where);
  }
}

DosFileSystem DosFileSystem::FromEnvironment() {
  DriveRoots drives;
  for (int i = 0; i < 26; ++i) {
    const std::string variable = std::string("PLUX_DRIVE_") + static_cast<char>('A' + i);
    // A variable set to nothing counts as unset, and the drive stays unmapped.
    if (const char* root = std::getenv(variable.c_str()); root != nullptr && *root != '\0') {
      drives[i] = root;
    }
  }
  return DosFileSystem(".", std::move(drives));
}

std::string DosFileSystem::Resolve(std::string_view dos_name, CallSite where) const {
  ErrorCode error = ErrorCode::kBadFileName;
  auto path = Map(dos_name, error);
  if (!path) {
    if (dos_name.empty()) RaiseFatal(error, where);  // nothing to name
    std::string reason = "not a valid DOS file name";
    // Map sets these two codes only for a name that starts with a drive, so the first character is
    // the drive letter.
    if (error == ErrorCode::kPathNotFound || error == ErrorCode::kDeviceUnavailable) {
      reason = std::string("drive ") + AsciiUpper(dos_name[0]) + ": is not mapped (PLUX_DRIVE_" +
               AsciiUpper(dos_name[0]) + " is not set)";
    }
    RaiseFileFatal(error, FileDetail{std::string(dos_name), "", 0, reason}, where);
  }
  return std::move(*path);
}

std::optional<std::string> DosFileSystem::TryResolve(std::string_view dos_name) const {
  ErrorCode error = ErrorCode::kBadFileName;
  return Map(dos_name, error);
}

std::optional<FileIdentity> DosFileSystem::IdentityOf(std::string_view dos_name) const {
  const auto path = TryResolve(dos_name);
  if (!path) return std::nullopt;
  return IdentityOfPath(*path);
}

std::optional<std::string> DosFileSystem::Map(std::string_view dos_name, ErrorCode& error) const {
  if (const auto name_error = DosNameError(dos_name)) {
    error = *name_error;
    return std::nullopt;
  }

  // The Linux path built so far, without a trailing slash ("" is the root).
  std::string path;
  // On a drive, the length of its root: ".." never takes the path above it.
  std::optional<size_t> drive_root;
  std::string_view rest = dos_name;
  if (HasDrive(dos_name)) {
    const auto& root = drives_[AsciiUpper(dos_name[0]) - 'A'];
    rest.remove_prefix(2);
    const bool from_root = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
    if (!root) {
      // With C unmapped, "C:\X" gives path not found and "C:X" device unavailable.
      error = from_root ? ErrorCode::kPathNotFound : ErrorCode::kDeviceUnavailable;
      return std::nullopt;
    }
    path = *root;
    while (!path.empty() && path.back() == '/') path.pop_back();
    // With the root "/srv/c/" the path is now "/srv/c" and this length 6. "C:\Data\..\X" grows it
    // to "/srv/c/Data", cuts it back to "/srv/c" and ends at "/srv/c/X"; a further ".." at length
    // 6 would change nothing.
    drive_root = path.size();
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    path = "";  // from the root of the file system
  } else {
    path = base_dir_;
  }

  // Split the rest at both kinds of separator and match each component.
  std::vector<std::string_view> components;
  size_t start = 0;
  // Runs one step past the end so that the last component is stored too. An empty rest still gives
  // one empty component, which is how "C:" becomes the drive's root with a slash.
  for (size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\\' || rest[i] == '/') {
      components.push_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string_view component = components[i];
    const bool last = i + 1 == components.size();
    if (component.empty()) {
      if (last) path += '/';  // a name ending in a separator names a directory
      continue;
    }
    if (component == "." && !drive_root) {
      // This directory: nothing to add, as "./" would.
      if (last) path += '/';
      continue;
    }
    if (drive_root && (component == "." || component == "..")) {
      // Taken by name, as DOS does: "." stays, ".." goes up but not past the root.
      if (component == ".." && path.size() > *drive_root) path.resize(path.rfind('/'));
      if (last) path += '/';
      continue;
    }
    const std::string parent = path;
    std::string candidate = parent + "/" + std::string(component);
    // An exact spelling wins over a match by case. Where neither is found the name stays as given,
    // so a file yet to be created can be named. Off a drive, ".." is appended as it is and left to
    // Linux.
    if (component != "." && component != ".." && !Exists(candidate)) {
      if (auto match = MatchIgnoringCase(parent.empty() ? "/" : parent, component)) {
        candidate = parent + "/" + *match;
      }
    }
    path = std::move(candidate);
  }
  if (path.empty()) path.assign(1, '/');
  return path;
}

// No DOS rules, drives or case matching here: a name from the root is kept, and another is put
// under the base directory.
std::string DosFileSystem::LinuxPath(std::string_view name) const {
  if (name.starts_with('/')) return std::string(name);
  return base_dir_ + "/" + std::string(name);
}

const std::optional<std::string>& DosFileSystem::DriveRoot(char letter) const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::optional<std::string> kNone;
  if (!IsAsciiLetter(letter)) return kNone;
  return drives_[static_cast<size_t>(AsciiUpper(letter) - 'A')];
}

}  // namespace plux
