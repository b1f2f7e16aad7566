/*
 * Finds out which configuration files a run created by comparing two looks at the directory.
 * Before() keeps the names that are missing at the start, and Notice() looks again and reports
 * those of them that exist by then. Files present from the start are therefore never named as
 * created.
 */
#include "app/missing_configuration.h"

#include <stdlib.h>

#include <algorithm>

#include "config/file_names.h"
#include "platform/posix_io.h"
#include "platform/shown_text.h"

namespace plux {
namespace {

// The names of the configuration files that exist now; without corvane.dat
// the Node 1 path is empty, and the conference file lies in this directory.
std::vector<std::string> Present(const DosFileSystem& files) {
  std::vector<std::string> names;
  for (const InputFile& input : ConfigurationInputs("", files)) names.push_back(input.name);
  return names;
}

const std::string_view kAllNames[] = {kSystemFileName, kEchoAreaFileName, kLinkFileName,
                                      kUplinkFileName};

}  // namespace

std::optional<MissingConfiguration> MissingConfiguration::Before(const DosFileSystem& files) {
  if (files.IdentityOf(kSystemFileName)) return std::nullopt;
  const std::vector<std::string> present = Present(files);
  std::vector<std::string> missing;
  for (const std::string_view name : kAllNames) missing.emplace_back(name);
  missing.push_back(ConferenceFileName(""));
  // Files are matched by their exact names, so ConfigurationInputs must spell them as kAllNames
  // and ConferenceFileName do. If links.dat alone exists, the other four names remain.
  std::erase_if(missing, [&](const std::string& name) {
    return std::find(present.begin(), present.end(), name) != present.end();
  });
  return MissingConfiguration(std::move(missing));
}

std::string MissingConfiguration::Notice(const DosFileSystem& files) const {
  const std::vector<std::string> present = Present(files);
  std::string created;
  for (const std::string& name : missing_) {
    if (std::find(present.begin(), present.end(), name) == present.end()) continue;
    if (!created.empty()) created += ", ";
    created += name;
  }
  std::string directory = files.LinuxPath(".");
  // Given a null buffer, realpath allocates the result, which has to be freed here. When it fails,
  // the unresolved path is shown instead.
  if (char* real = realpath(directory.c_str(), nullptr)) {
    directory = real;
    free(real);
  }
  std::string line = "plux: there is no configuration in " + ShownAsLinuxText(directory);
  if (!created.empty()) line += "; this run created " + ShownAsLinuxText(created) + " there";
  line += "; -C DIR names the processor's directory\n";
  return line;
}

}  // namespace plux
