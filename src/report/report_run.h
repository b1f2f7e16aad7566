// The report itself: the six sections in their fixed order with the section
// breaks between them, written to an open report target.
#pragma once

#include "console/report_target.h"
#include "platform/dos_names.h"

namespace plux {

// System, Path, Archiver, Echo, Node and Uplink Configuration, each but the
// last followed by a section break. Configuration files are opened through
// `files`, one at a time.
void RunReport(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
