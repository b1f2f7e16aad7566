// A file named as an output target, the report's or the JSON document's, and
// the configuration files it must never be: opened for writing (created with
// mode 0600 when missing, since outputs show passwords) but emptied only once
// it is known to be none of the files the run reads.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"

namespace plux {

// A file the report is made from, by the name it is read under.
struct InputFile {
  std::string name;
  FileIdentity identity;
};

// The five configuration files as far as they exist now: corvane.dat,
// echos.dat, links.dat, forward.dat and the conference file below
// `node1_path`. A name that cannot be mapped reaches no file.
std::vector<InputFile> ConfigurationInputs(std::string_view node1_path, const DosFileSystem& files);

// An output's descriptor with the name and path it was opened under.
class TargetFile {
 public:
  // Opens the file `target_name` names for writing, without emptying it.
  // Failures end the run.
  static TargetFile Open(std::string_view target_name, const DosFileSystem& files, CallSite where);
  // Standard output under the name that chose it: checked, never emptied.
  static TargetFile StandardOutput(std::string_view target_name);

  int fd() const { return fd_; }

  // Called once, before the first write of `output` ("the report"). When the
  // file is one of `inputs` (whatever name or link reaches it), calls
  // `before_refusal` and ends the run with "Path/File access error", the file
  // untouched; otherwise a regular file opened by name is emptied.
  void Claim(const std::vector<InputFile>& inputs, std::string_view output, CallSite where,
             const std::function<void()>& before_refusal) const;

 private:
  TargetFile(int fd, std::string name, std::string path, bool empty_when_claimed)
      : fd_(fd),
        name_(std::move(name)),
        path_(std::move(path)),
        empty_when_claimed_(empty_when_claimed) {}

  int fd_;
  std::string name_;
  std::string path_;
  bool empty_when_claimed_;
};

}  // namespace plux
