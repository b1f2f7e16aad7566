// echos.dat, the echo areas, and the Echo Configuration section: for each
// area its name, conference, group, origin, SeenBy address and linked nodes.
#pragma once

#include "console/report_target.h"
#include "platform/dos_names.h"
#include "config/layout.h"
#include "report/mconf_dat.h"

namespace plux {

// Layout of echos.dat: records of 976 bytes, no header.
//     0    2  conference number (signed)
//     2    2  node count (signed)
//     4    2  group: first byte 0 = A; second byte ignored
//     6   81  echo name
//    87   81  origin line
//   168    8  SeenBy address
//   176  800  100 node slots of 8 bytes; slot k (from 1) at 168 + 8k
namespace echo_record {
inline constexpr size_t kSize = 976;
inline constexpr Field kConference{0, 2};
inline constexpr Field kNodeCount{2, 2};
inline constexpr Field kGroup{4, 2};
inline constexpr Field kEchoName{6, 81};
inline constexpr Field kOriginLine{87, 81};
inline constexpr Field kSeenBy{168, 8};
inline constexpr Field kNodeSlots{176, 800};
inline constexpr size_t kSlotCount = 100;
static_assert(kNodeSlots.end() == kSize);
}  // namespace echo_record

// Writes the heading and one block per complete record of echos.dat.
void ReportEchoSection(ReportTarget& report, const ConferenceNames& names,
                       const DosFileSystem& files);

}  // namespace plux
