// The configuration check: every configuration file read as the report reads
// it, nothing created or changed, and each problem within a file or across
// files handed over as a Finding, already in order.
#pragma once

#include <functional>

#include "check/finding.h"
#include "platform/dos_names.h"

namespace plux {

// Runs every check of kChecks over the configuration that `files` reaches and
// hands each finding to `sink`, sorted by file (corvane.dat, the conference
// name file, echos.dat, links.dat, forward.dat) and, within a file, by record,
// the whole file's findings (record 0) first. A file that cannot be read is a
// finding, not a failure; whatever `sink` throws ends the check. Records are
// visited one at a time: memory holds the link and uplink addresses, the echo
// names and the conference names, never the records.
void CheckConfiguration(const DosFileSystem& files,
                        const std::function<void(const Finding&)>& sink);

}  // namespace plux
