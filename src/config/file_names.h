// The names of the configuration files as the processor knows them: four in
// the current directory, and the conference name file below the Node 1 path;
// and the files they are now, which no output may be.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"
#include "platform/posix_io.h"

namespace plux {

inline constexpr std::string_view kSystemFileName = "corvane.dat";
inline constexpr std::string_view kEchoAreaFileName = "echos.dat";
inline constexpr std::string_view kLinkFileName = "links.dat";
inline constexpr std::string_view kUplinkFileName = "forward.dat";

// The conference name file: `node1_path` (as stored, up to its first NUL)
// immediately followed by "MWORK\MCONF.DAT", nothing inserted or removed.
inline std::string ConferenceFileName(std::string_view node1_path) {
  return std::string(node1_path) + "MWORK\\MCONF.DAT";
}

// The five configuration files as far as they exist now: corvane.dat,
// echos.dat, links.dat, forward.dat and the conference file below
// `node1_path`. A name that cannot be mapped reaches no file.
std::vector<InputFile> ConfigurationInputs(std::string_view node1_path, const DosFileSystem& files);

// The Node 1 path corvane.dat holds now, looked at before the file is read,
// creating nothing; empty when it cannot be read.
std::string Node1PathOnDisk(const DosFileSystem& files);

// The same before corvane.dat has been read, below Node1PathOnDisk.
std::vector<InputFile> ConfigurationInputs(const DosFileSystem& files);

}  // namespace plux
