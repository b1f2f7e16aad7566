#include "config/file_names.h"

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

}  // namespace plux
