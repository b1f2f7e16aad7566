// The Echo Configuration section: for each echo area of echos.dat its name,
// conference, group, origin, SeenBy address and linked nodes.
#pragma once

#include "config/conference_names.h"
#include "console/report_target.h"
#include "platform/dos_names.h"

namespace plux {

// Writes the heading and one block per complete record of echos.dat.
void ReportEchoSection(ReportTarget& report, const ConferenceNames& names,
                       const DosFileSystem& files);

}  // namespace plux
