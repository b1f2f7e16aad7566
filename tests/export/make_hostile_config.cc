// Writes the hostile configuration of each seed into DIR/SEED (see
// support/hostile_config.h).
//   plux_make_hostile FIRST_SEED COUNT DIR
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "support/hostile_config.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: plux_make_hostile FIRST_SEED COUNT DIR\n";
    return 2;
  }
  const unsigned first = static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10));
  const unsigned count = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  for (unsigned seed = first; seed < first + count; ++seed) {
    plux::testing::WriteHostileConfig(seed, std::filesystem::path(argv[3]) / std::to_string(seed));
  }
  return 0;
}
