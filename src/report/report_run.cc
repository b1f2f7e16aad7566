#include "report/report_run.h"

#include <string>
#include <string_view>
#include <vector>

#include "config/conference_names.h"
#include "config/file_names.h"
#include "config/system_record.h"
#include "report/echo_section.h"
#include "report/node_section.h"
#include "report/system_sections.h"
#include "report/uplink_section.h"

namespace plux {

namespace {

// The five files the report is made from, as far as they exist now. A name
// that cannot be mapped (a drive without a root) reaches no file.
std::vector<InputFile> InputFiles(std::string_view node1_path, const DosFileSystem& files) {
  std::vector<InputFile> inputs;
  for (const std::string& name :
       {std::string(kSystemFileName), std::string(kEchoAreaFileName), std::string(kLinkFileName),
        std::string(kUplinkFileName), ConferenceFileName(node1_path)}) {
    if (const auto identity = files.IdentityOf(name)) inputs.push_back({name, *identity});
  }
  return inputs;
}

}  // namespace

void RunReport(ReportTarget& report, const DosFileSystem& files) {
  // corvane.dat is read whole before the first report byte, so that the
  // report target is known to be none of the input files before it is
  // emptied.
  const SystemRecord system = ReadSystemRecord(files);
  report.Claim(InputFiles(system.node1_path(), files));
  ReportSystemConfiguration(report, system);
  const ConferenceNames names = LoadConferenceNames(system.node1_path(), files);
  ReportEchoSection(report, names, files);
  report.SectionBreak();
  ReportNodeSection(report, files);
  report.SectionBreak();
  ReportUplinkSection(report, files);
}

}  // namespace plux
