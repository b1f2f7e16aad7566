// The Node Configuration section: for each link of links.dat its address,
// passwords, archive type, origin, routing and groups.
#pragma once

#include <string_view>

#include "config/link.h"
#include "console/report_target.h"

namespace plux {

inline constexpr std::string_view kNodeHeading = "Node Configuration";

// One link's block: an empty line and its seven labelled lines. Its texts
// are shown whole, as stored, NUL bytes included.
void WriteLink(ReportTarget& report, const Link& link);

}  // namespace plux
