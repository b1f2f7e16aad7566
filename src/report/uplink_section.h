// The Uplink Configuration section, the last of the report: for each uplink
// of forward.dat its address, echo list, password, group and origin address.
#pragma once

#include "console/report_target.h"
#include "platform/dos_names.h"

namespace plux {

// Writes the heading and one block per complete record of forward.dat.
void ReportUplinkSection(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
