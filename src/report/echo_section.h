// The Echo Configuration section: for each echo area of echos.dat its name,
// conference, group, origin, SeenBy address and linked nodes.
#pragma once

#include <string_view>

#include "config/echo_area.h"
#include "console/report_target.h"

namespace plux {

inline constexpr std::string_view kEchoHeading = "Echo Configuration";

// One area's block: an empty line and its six labelled lines, its
// conference shown by number and `conference_name`.
void WriteEchoArea(ReportTarget& report, const EchoArea& area, std::string_view conference_name);

}  // namespace plux
