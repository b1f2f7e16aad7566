#include "check/path_checks.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "config/file_names.h"
#include "platform/ascii.h"
#include "rules/dos_path.h"
#include "rules/husky_value_fault.h"
#include "rules/reader_limits.h"

namespace plux {
namespace {

using system_record::PathField;
using HuskyPath = PathChecks::HuskyPath;

// Whether a DOS name begins with a drive letter.
bool HasDriveLetter(std::string_view dos_name) {
  return dos_name.size() >= 2 && dos_name[1] == ':' && IsAsciiLetter(dos_name[0]);
}

// The directory part of a DOS file name: up to its last separator, or its
// drive ("C:"); empty when it names a file in the current directory.
std::string_view DirectoryOf(std::string_view dos_name) {
  const size_t separator = dos_name.find_last_of("\\/");
  if (separator != std::string_view::npos) return dos_name.substr(0, separator + 1);
  return HasDriveLetter(dos_name) ? dos_name.substr(0, 2) : std::string_view();
}

// What a path names on disk.
enum class PathKind { kMissing, kDirectory, kOther };

PathKind KindOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kOther;
}

// The settings' paths that the exports write: what CrashMail II keeps of
// each, and how the fidoconfig export gives Husky's parser each.
struct WrittenPath {
  Field field;
  const FieldLimit& limit;
  HuskyPath husky;
};
constexpr WrittenPath kWrittenPaths[] = {
    {system_record::kNetMailDirectory, crashmail_limits::kAreaPath, HuskyPath::kBaseDirectory},
    {system_record::kBadEchoDirectory, crashmail_limits::kAreaPath, HuskyPath::kBaseDirectory},
    {system_record::kInEchoDirectory, crashmail_limits::kPath, HuskyPath::kDirectory},
    {system_record::kOutEchoDirectory, crashmail_limits::kPath, HuskyPath::kDirectory},
    {system_record::kLogFileName, crashmail_limits::kPath, HuskyPath::kFileDirectory},
};

// What Husky's parser finds in `path` (absolute) given as `husky`.
HuskyValueFault HuskyPathFault(const std::string& path, HuskyPath husky) {
  switch (husky) {
    case HuskyPath::kDirectory:
      return HuskyValueFaultOf(path, HuskyValue::kPath);
    case HuskyPath::kFileDirectory:
      return HuskyValueFaultOf(std::filesystem::path(path).parent_path().string(),
                               HuskyValue::kPath);
    case HuskyPath::kBaseDirectory:  // a message base in it, one word
      return HuskyValueFaultOf(path + "/x", HuskyValue::kBasePath);
    case HuskyPath::kFile:
      return HuskyValueFaultOf(path, HuskyValue::kBasePath);
  }
  return HuskyValueFault::kNone;
}

// The directory the configuration is read in, as the exports name it; empty
// when it cannot be named.
std::string AbsoluteDirectory(const DosFileSystem& files) {
  std::string directory;
  if (char* real = realpath(files.LinuxPath(".").c_str(), nullptr)) {
    directory = real;
    free(real);
  }
  return directory;
}

}  // namespace

PathChecks::PathChecks(const DosFileSystem& files, FindingOutput& out)
    : files_(files), out_(out), directory_(AbsoluteDirectory(files)) {}

void PathChecks::CheckSystemPaths(const SystemRecord& system) {
  for (const PathField& path : system_record::kPathFields) {
    const std::string_view value = system.Text(path.field);
    switch (path.kind) {
      case PathField::Kind::kNode1Path:
        CheckNode1Path(value);
        break;
      case PathField::Kind::kDirectory:
        CheckDirectory(path.name, value);
        break;
      case PathField::Kind::kFile:
        CheckFileDirectory(path.name, value);
        break;
    }
    for (const WrittenPath& written : kWrittenPaths) {
      if (written.field.offset != path.field.offset || value.empty()) continue;
      std::string subject(path.name);
      subject += ' ';
      AppendShown(value, subject);
      CheckWritten({kSystemFileName, 1}, subject, value, written.limit, written.husky);
    }
  }
}

// Reports `dos_name`, a path an export writes, when it maps to a Linux path
// that is no UTF-8 text, whose absolute form is longer than `limit` keeps, or
// that Husky's parser, given it as `husky`, reads as something else.
void PathChecks::CheckWritten(const Where& where, std::string_view subject,
                              std::string_view dos_name, const FieldLimit& limit, HuskyPath husky) {
  const MappedPath mapped = MapDosPath(dos_name, files_);
  std::string& message = out_.message();
  if (mapped.fault == PathFault::kNotUtf8) {
    message.assign(subject);
    message += ' ';
    message += kNotUtf8Reason;
    out_.Emit(where.file, where.record, Check::kUnwritablePath);
    return;
  }
  if (mapped.fault != PathFault::kNone) return;  // said by the path's own check
  const std::string path = AbsolutePath(mapped.path, directory_);
  if (path.empty()) return;
  if (!Fits(limit, path)) {
    message.assign(subject);
    message += ' ';
    message += TooLongReason(path.size(), limit, kCrashMailLimits.reader);
    out_.Emit(where.file, where.record, Check::kUnwritablePath);
  }
  if (const HuskyValueFault fault = HuskyPathFault(path, husky); fault != HuskyValueFault::kNone) {
    message.assign(subject);
    message += " maps to a Linux path with ";
    message += HuskyValueFaultText(fault);
    out_.Emit(where.file, where.record, Check::kUnwritablePath);
  }
}

// Reports `dos_name` when its drive has no directory or the name breaks the
// naming rules; gives its Linux path in `path` otherwise. `subject` opens
// the message ("NetMail directory C:\MAIL\").
bool PathChecks::ResolvePath(const Where& where, std::string_view subject,
                             std::string_view dos_name, std::string& path) {
  std::string& message = out_.message();
  MappedPath mapped = MapDosPath(dos_name, files_);
  switch (mapped.fault) {
    case PathFault::kNone:
    case PathFault::kNotUtf8:  // a name Linux takes; whether an export can is its own check
      path = std::move(mapped.path);
      return true;
    case PathFault::kUnmappedDrive:
      message.assign(subject);
      message += ": drive ";
      message += mapped.drive;
      message += ": has no directory; set PLUX_DRIVE_";
      message += mapped.drive;
      out_.Emit(where.file, where.record, Check::kUnmappedDrive);
      return false;
    case PathFault::kRootedWithoutDrive:
      message.assign(subject);
      message +=
          ": it begins at the root of no drive, which has no directory here; give it a "
          "drive letter";
      out_.Emit(where.file, where.record, Check::kUnmappedDrive);
      return false;
    case PathFault::kNotSet:
    case PathFault::kBadDosName:
      break;
  }
  message.assign(subject);
  message += " is not a valid DOS name";
  out_.Emit(where.file, where.record, Check::kBadPath);
  return false;
}

// The Node 1 path is judged by the name of the conference file it gives;
// whether its MWORK directory exists is the conference file's finding.
void PathChecks::CheckNode1Path(std::string_view node1_path) {
  if (node1_path.empty()) return;
  const std::string subject = "Node 1 path " + Shown(node1_path);
  std::string path;
  ResolvePath({kSystemFileName, 1}, subject, ConferenceFileName(node1_path), path);
}

void PathChecks::CheckDirectory(std::string_view name, std::string_view value) {
  std::string subject(name);
  if (value.empty()) {
    out_.Emit(kSystemFileName, 1, Check::kMissingDirectory, subject + " is not set");
    return;
  }
  subject += ' ';
  AppendShown(value, subject);
  std::string path;
  if (ResolvePath({kSystemFileName, 1}, subject, value, path)) ExpectDirectory(subject, "", path);
}

void PathChecks::CheckFileDirectory(std::string_view name, std::string_view value) {
  if (MapDosPath(value, files_).fault == PathFault::kBadDosName) {
    // The file's own name, not only its directory's: as the exports map it.
    std::string& message = out_.message();
    message.assign(name);
    message += ' ';
    AppendShown(value, message);
    message += " is not a valid DOS name";
    out_.Emit(kSystemFileName, 1, Check::kBadPath);
    return;
  }
  const std::string_view directory = DirectoryOf(value);
  if (directory.empty()) return;  // no name, or a file in the current directory
  const std::string subject = std::string(name) + ' ' + Shown(value);
  std::string path;
  if (ResolvePath({kSystemFileName, 1}, subject, directory, path)) {
    ExpectDirectory(subject, Shown(directory), path);
  }
}

// Reports `path` when it is no directory. The message is `subject` alone
// when `directory` is empty, else "subject: directory DIR ...".
void PathChecks::ExpectDirectory(std::string_view subject, std::string_view directory,
                                 const std::string& path) {
  const PathKind kind = KindOf(path);
  if (kind == PathKind::kDirectory) return;
  std::string& message = out_.message();
  message.assign(subject);
  if (!directory.empty()) {
    message += ": directory ";
    message += directory;
  }
  message += kind == PathKind::kMissing ? " does not exist" : " is not a directory";
  out_.Emit(kSystemFileName, 1, Check::kMissingDirectory);
}

void PathChecks::CheckEchoListFile(uint64_t record, std::string_view subject,
                                   std::string_view dos_name) {
  if (dos_name.empty()) return;  // no list
  std::string path;
  const Where where{kUplinkFileName, record};
  if (!ResolvePath(where, subject, dos_name, path)) return;
  CheckWritten(where, subject, dos_name, crashmail_limits::kAreaPath, HuskyPath::kFile);
  const PathKind kind = KindOf(path);
  if (kind == PathKind::kOther) return;
  std::string& message = out_.message();
  message.assign(subject);
  message += kind == PathKind::kMissing ? " does not exist" : " is a directory, not a file";
  out_.Emit(kUplinkFileName, record, Check::kMissingFile);
}

bool PathChecks::ConferenceDirectoryMissing(std::string_view node1_path,
                                            std::string_view shown_file) {
  const std::string directory = std::string(node1_path) + "MWORK\\";
  const std::optional<std::string> path = files_.TryResolve(directory);
  const PathKind kind = path ? KindOf(*path) : PathKind::kMissing;
  if (kind == PathKind::kDirectory) return false;
  std::string& message = out_.message();
  message = "directory ";
  AppendShown(directory, message);
  message += kind == PathKind::kOther ? " is not a directory" : " does not exist";
  out_.Emit(shown_file, 0, Check::kMissingDirectory);
  return true;
}

}  // namespace plux
