// The Node Configuration section: for each link of links.dat its address,
// passwords, archive type, origin, routing and groups.
#pragma once

#include "console/report_target.h"
#include "platform/dos_names.h"

namespace plux {

// Writes the heading and one block per complete record of links.dat.
void ReportNodeSection(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
