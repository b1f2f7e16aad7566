/*
 * Writes the report's sections to one target in a fixed order; the system section goes first
 * because it returns the Node 1 path, from which the echo section's conference names are loaded.
 */
#include "app/report_run.h"

#include <string>

#include "sections/corvane_dat.h"
#include "sections/echos_dat.h"
#include "sections/forward_dat.h"
#include "sections/links_dat.h"
#include "sections/mconf_dat.h"

namespace plux {

void RunReport(ReportTarget& report, const DosFileSystem& files) {
  const std::string node1_path = ReportSystemConfiguration(report, files);
  const ConferenceNames names = LoadConferenceNames(node1_path, files);
  ReportEchoSection(report, names, files);
  report.SectionBreak();
  ReportNodeSection(report, files);
  report.SectionBreak();
  ReportUplinkSection(report, files);
}

}  // namespace plux
