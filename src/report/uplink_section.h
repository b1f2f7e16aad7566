// The Uplink Configuration section, the last of the report: for each uplink
// of forward.dat its address, echo list, password, group and origin address.
#pragma once

#include <string_view>

#include "config/uplink.h"
#include "console/report_target.h"

namespace plux {

inline constexpr std::string_view kUplinkHeading = "Uplink Configuration";

// One uplink's block: an empty line and its five labelled lines. Its texts
// are shown whole, as stored, NUL bytes included.
void WriteUplink(ReportTarget& report, const Uplink& uplink);

}  // namespace plux
