// The names of the configuration files as the processor knows them: four in
// the current directory, and the conference name file below the Node 1 path.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace plux
