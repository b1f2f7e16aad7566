// The checks of the configuration's paths, each a name on the old DOS
// machine that must map to a directory or file here: the directories of the
// Path section, the directories of the echo list and the log file, the Node 1
// path (judged by the conference file name it gives) and that file's MWORK
// directory, and the uplinks' echo list files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "check/finding_output.h"
#include "config/system_record.h"
#include "platform/dos_names.h"
#include "rules/reader_limits.h"

namespace plux {

class PathChecks {
 public:
  // How the fidoconfig export gives Husky's parser a path: as a directory,
  // the directory of a file, a directory of message bases, or a file.
  enum class HuskyPath { kDirectory, kFileDirectory, kBaseDirectory, kFile };

  // Paths are made absolute against the directory that `files` reads the
  // configuration in, as the exports make them.
  PathChecks(const DosFileSystem& files, FindingOutput& out);

  // The paths of corvane.dat, in the order its settings show them; each
  // finding is one of corvane.dat's record 1.
  void CheckSystemPaths(const SystemRecord& system);

  // When the directory of the conference file below `node1_path` is missing
  // or not a directory, says so as a finding of `shown_file` and returns
  // true: a missing or unreadable file is then its directory's fault.
  bool ConferenceDirectoryMissing(std::string_view node1_path, std::string_view shown_file);

  // The echo list file `dos_name` of forward.dat's record `record`, which the
  // processor reads: unless empty, it must map to a file that is there.
  // `subject` opens each message ("uplink 2:250/0.0: echo list file X").
  void CheckEchoListFile(uint64_t record, std::string_view subject, std::string_view dos_name);

 private:
  // The file and record a finding is of.
  struct Where {
    std::string_view file;
    uint64_t record;
  };

  void CheckNode1Path(std::string_view node1_path);
  void CheckDirectory(std::string_view name, std::string_view value);
  void CheckFileDirectory(std::string_view name, std::string_view value);
  bool ResolvePath(const Where& where, std::string_view subject, std::string_view dos_name,
                   std::string& path);
  void ExpectDirectory(std::string_view subject, std::string_view directory,
                       const std::string& path);
  void CheckWritten(const Where& where, std::string_view subject, std::string_view dos_name,
                    const FieldLimit& limit, HuskyPath husky);

  const DosFileSystem& files_;
  FindingOutput& out_;
  std::string directory_;  // absolute; empty when it cannot be named
};

}  // namespace plux
