#include "report/report_run.h"

#include "config/file_names.h"
#include "config/redaction.h"
#include "report/echo_section.h"
#include "report/node_section.h"
#include "report/report_lines.h"
#include "report/system_sections.h"
#include "report/uplink_section.h"

namespace plux {

// The run in the order the walk takes it.

void ReportWriter::OnSystem(const SystemRecord& system) {
  // corvane.dat has been read whole before the first report byte, so that
  // the target is known to be none of the input files before it is emptied.
  report_.Claim(ConfigurationInputs(system.node1_path(), files_));
  // System, Path and Archiver, each with the break after it.
  ReportSystemConfiguration(report_, system);
}

// The conference names are loaded between the Archiver break and the Echo
// section, and written nowhere: each area shows its own.

void ReportWriter::BeginFile(ConfigFileId file) {
  switch (file) {
    case ConfigFileId::kEchoAreas:
      WriteHeading(report_, kEchoHeading);
      break;
    case ConfigFileId::kLinks:
      WriteHeading(report_, kNodeHeading);
      break;
    case ConfigFileId::kUplinks:
      WriteHeading(report_, kUplinkHeading);
      break;
    case ConfigFileId::kSystem:
    case ConfigFileId::kConferences:
      break;
  }
}

void ReportWriter::OnArea(const EchoArea& area) {
  WriteEchoArea(report_, area, names_ != nullptr ? names_->Lookup(area.conference) : "");
}

void ReportWriter::OnLink(const Link& link) { WriteLink(report_, link); }

void ReportWriter::OnUplink(const Uplink& uplink) { WriteUplink(report_, uplink); }

// Nothing follows the Uplink section.
void ReportWriter::EndFile(ConfigFileId file) {
  if (file == ConfigFileId::kEchoAreas || file == ConfigFileId::kLinks) report_.SectionBreak();
}

void RunReport(ReportTarget& report, const DosFileSystem& files, bool redact) {
  ReportWriter writer(report, files);
  PasswordRedactor redacted(writer);
  WalkConfiguration(files, WalkPolicy::Report(),
                    redact ? static_cast<ConfigVisitor&>(redacted) : writer);
}

}  // namespace plux
