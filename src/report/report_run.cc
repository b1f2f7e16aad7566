#include "report/report_run.h"

#include "config/conference_names.h"
#include "report/echo_section.h"
#include "report/node_section.h"
#include "report/system_sections.h"
#include "report/uplink_section.h"

namespace plux {

void RunReport(ReportTarget& report, const DosFileSystem& files) {
  const SystemRecord system = ReportSystemConfiguration(report, files);
  const ConferenceNames names = LoadConferenceNames(system.node1_path(), files);
  ReportEchoSection(report, names, files);
  report.SectionBreak();
  ReportNodeSection(report, files);
  report.SectionBreak();
  ReportUplinkSection(report, files);
}

}  // namespace plux
