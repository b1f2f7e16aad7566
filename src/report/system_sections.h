// The System, Path and Archiver Configuration sections of the report, drawn
// from the system settings in corvane.dat.
#pragma once

#include "config/system_record.h"
#include "console/report_target.h"

namespace plux {

// Writes the System, Path and Archiver sections of `system`, each followed by
// its section break.
void ReportSystemConfiguration(ReportTarget& report, const SystemRecord& system);

}  // namespace plux
