// The configuration check: every configuration file read through the one
// walk, nothing created or changed, and each problem within a file or across
// files handed over as a Finding, already in order.
#pragma once

#include "check/finding.h"
#include "check/finding_output.h"
#include "check/link_index.h"
#include "platform/dos_names.h"

namespace plux {

// Runs every check of kChecks over the configuration that `files` reaches
// and hands each finding to `sink`, sorted by file (corvane.dat, the
// conference name file, echos.dat, links.dat, forward.dat) and, within a
// file, by record, the whole file's findings (record 0) first. A file that
// is missing or cannot be read is a finding, not a failure. links.dat is
// read twice: first for the index of links the other files are checked
// against. Records are visited one at a time: memory holds the link and
// uplink addresses, the echo names and the conference names, never the
// records.
void CheckConfiguration(const DosFileSystem& files, const FindingSink& sink);

// The same within a run that has just read the configuration, and made
// `links` on the way: what the files hold is checked, but a file that can
// no longer be read ends the run through the fatal path.
void CheckConfiguration(const DosFileSystem& files, const LinkIndex& links,
                        const FindingSink& sink);

}  // namespace plux
