// The fuzz input format: the five configuration files one after another, each
// as a 2-byte little-endian length followed by that many bytes (fewer when
// the input ends first). Missing files are empty.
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

inline std::array<std::string, 5> SplitInput(std::string_view input) {
  std::array<std::string, 5> files;
  for (std::string& file : files) {
    if (input.size() < 2) break;
    const size_t length = static_cast<unsigned char>(input[0]) |
                          static_cast<size_t>(static_cast<unsigned char>(input[1])) << 8;
    input.remove_prefix(2);
    file = std::string(input.substr(0, length));
    input.remove_prefix(file.size());
  }
  return files;
}

inline std::string JoinInput(const std::array<std::string, 5>& files) {
  std::string input;
  for (const std::string& file : files) {
    const size_t length = file.size() > 0xFFFF ? 0xFFFF : file.size();
    input += static_cast<char>(length & 0xFF);
    input += static_cast<char>(length >> 8);
    input += file.substr(0, length);
  }
  return input;
}

}  // namespace plux::fuzz
