/*
 * Writes the report's first three sections from one SystemRecord. ReportSystemConfiguration fixes
 * their order and gives each its heading, body and break. The Path and Archiver bodies are loops
 * over kPathFields and kArchiverNames, so the order of those tables is the order of the lines.
 */
#include "report/system_sections.h"

#include <string_view>

#include "config/codes.h"
#include "report/address_list.h"
#include "report/report_lines.h"

namespace plux {
namespace {

using namespace system_record;

// Each section of this file starts with its heading and an empty line.
void Heading(ReportTarget& report, std::string_view heading) {
  WriteHeading(report, heading);
  report.EndLine();
}

void SystemSection(ReportTarget& report, const SystemRecord& system) {
  report.Write("Main Address........: ");
  // Written in separate calls, not through WriteLabelled, so the 54-character cut does not apply
  // here.
  report.Write(AddressText(system.main_address()).view());
  report.EndLine();
  WriteLabelled(report, "Mailer Type.........: ", MailerName(system.mailer_type()));
  WriteLabelled(report, "Sysop Name..........: ", system.Text(kSysopName));
  WriteLabelled(report, "Origin Line.........: ", system.Text(kOriginLine));
  AddressList(report, "AKAs................: ", system.akas());
}

void PathSection(ReportTarget& report, const SystemRecord& system) {
  for (const PathField& path : kPathFields) {
    // The view points into the temporary Label, which lives only until this call ends; it must not
    // be kept in a variable.
    WriteLabelled(report, Label(path.name).view(), system.Text(path.field));
  }
}

void ArchiverSection(ReportTarget& report, const SystemRecord& system) {
  for (size_t kind = 0; kind < kArchiverKinds; ++kind) {
    WriteLabelled(report, Label(kArchiverNames[kind], " Compress").view(),
                  system.archiver(kind, false));
    WriteLabelled(report, Label(kArchiverNames[kind], " Uncompress").view(),
                  system.archiver(kind, true));
  }
}

}  // namespace

void ReportSystemConfiguration(ReportTarget& report, const SystemRecord& system) {
  Heading(report, "System Configuration");
  SystemSection(report, system);
  report.SectionBreak();

  Heading(report, "Path Configuration");
  PathSection(report, system);
  report.SectionBreak();

  Heading(report, "Archiver Configuration");
  ArchiverSection(report, system);
  // The break before the next section is already written here, so a caller must not add its own.
  report.SectionBreak();
}

}  // namespace plux
