// A run started where there is no configuration: the configuration files
// missing before it, so that what the run created there (the files of an
// empty configuration, as the processor would) can be named afterwards.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace plux {

class MissingConfiguration {
 public:
  // Looks before the run; nothing when corvane.dat is there.
  static std::optional<MissingConfiguration> Before(const DosFileSystem& files);

  // After the run, one line for standard error: the directory, the files the
  // run created there, and how to name the processor's directory.
  std::string Notice(const DosFileSystem& files) const;

 private:
  explicit MissingConfiguration(std::vector<std::string> missing) : missing_(std::move(missing)) {}

  std::vector<std::string> missing_;  // by the names the processor gives them
};

}  // namespace plux
