// A small configuration written as an attacker would write it, the same for
// the same seed: texts with every kind of byte (controls, the PC's bytes
// above 127, quotes, backslashes, "%", ";", ",", "-", "!" and blanks, at the
// ends too), tags that readers reserve (BAD, DEFAULT, DEFAULT_x), duplicate
// names and addresses, passwords of every length, and DOS paths of every
// kind: on drive C: (mapped), on drive D: (not), relative, rooted without a
// drive, UNC, longer than readers keep, with names DOS refuses.
#pragma once

#include <filesystem>

namespace plux::testing {

// Writes corvane.dat, MWORK/MCONF.DAT, echos.dat, links.dat and forward.dat
// into `dir` (created). Paths on drive C: expect PLUX_DRIVE_C to be set.
void WriteHostileConfig(unsigned seed, const std::filesystem::path& dir);

}  // namespace plux::testing
