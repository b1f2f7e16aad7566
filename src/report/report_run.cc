#include "report/report_run.h"

#include <string>

#include "report/corvane_dat.h"
#include "report/echos_dat.h"
#include "report/forward_dat.h"
#include "report/links_dat.h"
#include "report/mconf_dat.h"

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
