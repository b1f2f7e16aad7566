#include "report/report_run.h"

#include "config/conference_names.h"
#include "config/file_names.h"
#include "config/system_record.h"
#include "report/echo_section.h"
#include "report/node_section.h"
#include "report/system_sections.h"
#include "report/uplink_section.h"

namespace plux {

void RunReport(ReportTarget& report, const DosFileSystem& files) {
  // corvane.dat is read whole before the first report byte, so that the
  // report target is known to be none of the input files before it is
  // emptied.
  const SystemRecord system = ReadSystemRecord(files);
  report.Claim(ConfigurationInputs(system.node1_path(), files));
  ReportSystemConfiguration(report, system);
  const ConferenceNames names = LoadConferenceNames(system.node1_path(), files);
  ReportEchoSection(report, names, files);
  report.SectionBreak();
  ReportNodeSection(report, files);
  report.SectionBreak();
  ReportUplinkSection(report, files);
}

}  // namespace plux
