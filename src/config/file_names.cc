#include "config/file_names.h"

#include <fcntl.h>
#include <unistd.h>

#include "config/read_field.h"
#include "config/system_record.h"

namespace plux {

std::vector<InputFile> ConfigurationInputs(std::string_view node1_path,
                                           const DosFileSystem& files) {
  std::vector<InputFile> inputs;
  for (const std::string& name :
       {std::string(kSystemFileName), std::string(kEchoAreaFileName), std::string(kLinkFileName),
        std::string(kUplinkFileName), ConferenceFileName(node1_path)}) {
    if (const auto identity = files.IdentityOf(name)) inputs.push_back({name, *identity});
  }
  return inputs;
}

std::string Node1PathOnDisk(const DosFileSystem& files) {
  // A look at the Node 1 path alone, made straight with the system and not
  // through the files' Io: nothing of the run's own reading is spent on it.
  std::string node1_path;
  if (const auto path = files.TryResolve(kSystemFileName)) {
    const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd >= 0) {
      char field[system_record::kNode1Path.length];
      const ssize_t got = pread(fd, field, sizeof field, system_record::kNode1Path.offset);
      if (got > 0) node1_path = ApplyNulRule(std::string_view(field, sizeof field).substr(0, got));
      close(fd);
    }
  }
  return node1_path;
}

std::vector<InputFile> ConfigurationInputs(const DosFileSystem& files) {
  return ConfigurationInputs(Node1PathOnDisk(files), files);
}

}  // namespace plux
