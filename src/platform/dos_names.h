// DOS file names on Linux. A name is first checked against the DOS naming
// rules, then mapped: backslashes separate directories, a drive letter X: is
// the directory named by PLUX_DRIVE_X (".." at its root stays there, as on
// DOS), and a path component that has no exact match on disk matches one that
// differs only in letter case.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/posix_io.h"

namespace plux {

// Ends the run when `name` breaks the DOS naming rules: "Bad file name or
// number" when empty, "Bad file name" for control characters, quotes,
// + , : ; < = > [ ] | (a colon only after a drive letter), * and ?.
// The error is raised with the location of `where`.
void CheckDosName(std::string_view name, CallSite where = CallSite::Here());

// Maps checked DOS names onto paths of the Linux file system.
class DosFileSystem {
 public:
  // Directory roots for drives A: to Z:; a drive without one does not exist.
  using DriveRoots = std::array<std::optional<std::string>, 26>;

  // `base_dir` stands for the current directory of relative names; files
  // are opened, read and written through `io`.
  DosFileSystem(std::string base_dir, DriveRoots drives, Io& io = SystemIo())
      : base_dir_(std::move(base_dir)), drives_(std::move(drives)), io_(&io) {}

  // The current directory and the PLUX_DRIVE_A to PLUX_DRIVE_Z variables.
  static DosFileSystem FromEnvironment();

  // Checks the name and returns its Linux path. Ends the run with "Path not
  // found" for X:\... and "Device unavailable" for X:name when drive X has no
  // root. The last component keeps the given spelling when nothing matches,
  // so that a file to be created gets the name as given. Errors are raised
  // with the location of `where`.
  std::string Resolve(std::string_view dos_name, CallSite where = CallSite::Here()) const;

  // The file the name reaches now (links followed), or nothing when the name
  // cannot be mapped or no file is there. Nothing is created.
  std::optional<FileIdentity> IdentityOf(std::string_view dos_name) const;

  // Resolve for a name that is only looked at, not opened: nothing when the
  // name breaks the rules or its drive has no root, instead of ending the run.
  std::optional<std::string> TryResolve(std::string_view dos_name) const;

  // A Linux file name taken as typed, as a path: relative to the directory
  // that stands for the current one.
  std::string LinuxPath(std::string_view name) const;

  // The root directory of drive `letter` (A to Z, either case), if it has one.
  const std::optional<std::string>& DriveRoot(char letter) const;

  Io& io() const { return *io_; }

 private:
  // The mapping itself; on failure nothing, and the error in `error`.
  std::optional<std::string> Map(std::string_view dos_name, ErrorCode& error) const;

  std::string base_dir_;
  DriveRoots drives_;
  Io* io_;
};

}  // namespace plux
