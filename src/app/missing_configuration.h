// A run started where there is no configuration, or only part of one: the
// configuration files missing before it (and whether corvane.dat was there
// but empty), so that afterwards one line can say what was found and what
// the run created there (the files of an empty configuration, as the report
// makes them) or read as empty (as the JSON document and the exports do).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "platform/dos_names.h"

namespace plux {

class MissingConfiguration {
 public:
  // Looks before a run that does `missing` with a missing file; nothing
  // when every file is there and corvane.dat is not empty.
  static std::optional<MissingConfiguration> Before(const DosFileSystem& files,
                                                    MissingFile missing);

  // After the run, the line for standard error, or nothing to say: with no
  // settings (corvane.dat missing or empty) the directory, the files the
  // run created there and how to name the processor's directory; else, for
  // a run that leaves them absent and `completed`, the missing files, which
  // it read as empty.
  std::string Notice(const DosFileSystem& files, bool completed) const;

 private:
  MissingConfiguration(std::string node1_path, std::vector<std::string> missing, bool system_empty,
                       MissingFile policy)
      : node1_path_(std::move(node1_path)),
        missing_(std::move(missing)),
        system_empty_(system_empty),
        policy_(policy) {}

  std::string node1_path_;            // as corvane.dat held it before the run
  std::vector<std::string> missing_;  // by the names the processor gives them
  bool system_empty_;                 // corvane.dat was there, 0 bytes long
  MissingFile policy_;
};

}  // namespace plux
