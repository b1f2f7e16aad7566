// links.dat, the linked nodes, and the Node Configuration section: for each
// node its address, passwords, archive type, origin, routing and groups.
#pragma once

#include <string>
#include <string_view>

#include "console/report_target.h"
#include "platform/dos_names.h"
#include "config/layout.h"

namespace plux {

// Layout of links.dat: records of 64 bytes, no header.
//     0   8  node address             56   4  group flags, bit k = letter k
//     8   8  origin address           60   2  archive type: first byte
//    16  31  Areafix password         62   2  routing flag: first byte
//    47   9  PKT password
namespace link_record {
inline constexpr size_t kSize = 64;
inline constexpr Field kNodeAddress{0, 8};
inline constexpr Field kOriginAddress{8, 8};
inline constexpr Field kAreafixPassword{16, 31};
inline constexpr Field kPktPassword{47, 9};
inline constexpr Field kGroupFlags{56, 4};
inline constexpr Field kArchiveType{60, 2};
inline constexpr Field kRoutingFlag{62, 2};
static_assert(kRoutingFlag.end() == kSize);
}  // namespace link_record

// "1" or "0" for bits 7 down to 0 of `byte`.
std::string ByteToBits(unsigned char byte);

// 26 letters A to Z, upper case where the node has the group: bit k of the
// four flag bytes read as a little-endian number is letter k.
std::string GroupLetters(std::string_view flag_bytes);

// The archive type's name ("ZIP" ... "PAK"), empty from 5 on.
std::string_view ArchiveTypeName(unsigned char value);
// The routing flag's 6-character name ("Hold  ", "Crash "), empty from 4 on.
std::string_view RoutingFlagName(unsigned char value);

// Writes the heading and one block per complete record of links.dat.
void ReportNodeSection(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
