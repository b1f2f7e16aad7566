#include "app/missing_configuration.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>

#include "config/file_names.h"
#include "platform/posix_io.h"
#include "platform/shown_text.h"

namespace plux {
namespace {

// The five names, the conference file's below `node1_path`.
std::vector<std::string> AllNames(std::string_view node1_path) {
  return {std::string(kSystemFileName), std::string(kEchoAreaFileName), std::string(kLinkFileName),
          std::string(kUplinkFileName), ConferenceFileName(node1_path)};
}

// The names of the configuration files that exist now.
std::vector<std::string> Present(std::string_view node1_path, const DosFileSystem& files) {
  std::vector<std::string> names;
  for (const InputFile& input : ConfigurationInputs(node1_path, files)) {
    names.push_back(input.name);
  }
  return names;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "a, b, c".
std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

bool IsEmptyFile(const DosFileSystem& files, std::string_view name) {
  const std::optional<std::string> path = files.TryResolve(name);
  struct stat info;
  return path && stat(path->c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0;
}

}  // namespace

std::optional<MissingConfiguration> MissingConfiguration::Before(const DosFileSystem& files,
                                                                 MissingFile policy) {
  // Without corvane.dat the Node 1 path is empty, and the conference file
  // lies in this directory.
  std::string node1_path = Node1PathOnDisk(files);
  const std::vector<std::string> present = Present(node1_path, files);
  std::vector<std::string> missing = AllNames(node1_path);
  // A name that cannot be mapped names no file, missing or not.
  std::erase_if(missing, [&](const std::string& name) {
    return Contains(present, name) || !files.TryResolve(name);
  });
  const bool system_empty = IsEmptyFile(files, kSystemFileName);
  if (missing.empty() && !system_empty) return std::nullopt;
  return MissingConfiguration(std::move(node1_path), std::move(missing), system_empty, policy);
}

std::string MissingConfiguration::Notice(const DosFileSystem& files, bool completed) const {
  const std::vector<std::string> present = Present(node1_path_, files);
  std::vector<std::string> created;
  std::vector<std::string> still_missing;
  for (const std::string& name : missing_) {
    (Contains(present, name) ? created : still_missing).push_back(name);
  }
  std::string directory = files.LinuxPath(".");
  if (char* real = realpath(directory.c_str(), nullptr)) {
    directory = real;
    free(real);
  }
  const bool no_settings = system_empty_ || Contains(missing_, std::string(kSystemFileName));
  std::string line;
  if (no_settings) {
    line = "plux: there is no configuration in " + ShownAsLinuxText(directory);
    if (system_empty_) line += " (its corvane.dat is empty)";
    if (!created.empty()) {
      line += "; this run created " + ShownAsLinuxText(Listed(created)) + " there";
    }
    line += "; -C DIR names the processor's directory\n";
  } else if (policy_ == MissingFile::kLeaveAbsent && completed && !still_missing.empty()) {
    line = "plux: " + ShownAsLinuxText(Listed(still_missing)) +
           (still_missing.size() == 1 ? " does" : " do") + " not exist in " +
           ShownAsLinuxText(directory) + "; read as empty\n";
  }
  return line;
}

}  // namespace plux
