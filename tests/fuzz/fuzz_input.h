// The fuzz input format: the five configuration files one after another, each
// as a 2-byte little-endian length followed by that many bytes (fewer when
// the input ends first); missing files are empty. Whatever follows the five
// is the keys typed at the Filename prompt.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plux::fuzz {

// The files in input order, with their names relative to the directory.
inline constexpr std::array<const char*, 5> kFileNames = {"corvane.dat", "MWORK/MCONF.DAT",
                                                          "echos.dat", "links.dat", "forward.dat"};

// One input taken apart.
struct Input {
  std::array<std::string, 5> files;
  std::string keys;
};

inline Input SplitInput(std::string_view input) {
  Input parts;
  for (std::string& file : parts.files) {
    if (input.size() < 2) {
      input = {};
      break;
    }
    const size_t length = static_cast<unsigned char>(input[0]) |
                          static_cast<size_t>(static_cast<unsigned char>(input[1])) << 8;
    input.remove_prefix(2);
    file = std::string(input.substr(0, length));
    input.remove_prefix(file.size());
  }
  parts.keys = std::string(input);
  return parts;
}

inline std::string JoinInput(const std::array<std::string, 5>& files, std::string_view keys = {}) {
  std::string input;
  for (const std::string& file : files) {
    const size_t length = file.size() > 0xFFFF ? 0xFFFF : file.size();
    input += static_cast<char>(length & 0xFF);
    input += static_cast<char>(length >> 8);
    input += file.substr(0, length);
  }
  return input + std::string(keys);
}

}  // namespace plux::fuzz
