// forward.dat, the uplinks, and the Uplink Configuration section, the last of
// the report: for each uplink its address, echo list, password, group and
// origin address.
#pragma once

#include "console/report_target.h"
#include "platform/dos_names.h"
#include "config/layout.h"

namespace plux {

// Layout of forward.dat: records of 130 bytes, no header.
//     0   8  uplink address           97  31  Areafix password
//     8   8  origin address          128   2  group: first byte 0 = A
//    16  81  echo list (first 54 bytes shown, as stored)
namespace uplink_record {
inline constexpr size_t kSize = 130;
inline constexpr Field kUplinkAddress{0, 8};
inline constexpr Field kOriginAddress{8, 8};
inline constexpr Field kEchoList{16, 81};
inline constexpr Field kAreafixPassword{97, 31};
inline constexpr Field kGroup{128, 2};
static_assert(kGroup.end() == kSize);
}  // namespace uplink_record

// Writes the heading and one block per complete record of forward.dat.
void ReportUplinkSection(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
