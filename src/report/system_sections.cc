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
  report.Write(FormatAddress(system.main_address()));
  report.EndLine();
  WriteLabelled(report, "Mailer Type.........: ", MailerName(system.mailer_type()));
  WriteLabelled(report, "Sysop Name..........: ", system.Text(kSysopName));
  WriteLabelled(report, "Origin Line.........: ", system.Text(kOriginLine));
  AddressList(report, "AKAs................: ", system.akas());
}

void PathSection(ReportTarget& report, const SystemRecord& system) {
  struct PathLine {
    std::string_view label;
    Field field;
  };
  static constexpr PathLine kLines[] = {
      {"Node 1 Path.........: ", kNode1Path},        {"NetMail directory...: ", kNetMailDirectory},
      {"InEcho directory....: ", kInEchoDirectory},  {"OutEcho directory...: ", kOutEchoDirectory},
      {"BadEcho directory...: ", kBadEchoDirectory}, {"EchoList filename...: ", kEchoListFileName},
      {"LogFile filename....: ", kLogFileName},
  };
  for (const PathLine& line : kLines) WriteLabelled(report, line.label, system.Text(line.field));
}

void ArchiverSection(ReportTarget& report, const SystemRecord& system) {
  static constexpr std::string_view kLabels[] = {
      "ZIP Compress........: ", "ZIP Uncompress......: ", "ARJ Compress........: ",
      "ARJ Uncompress......: ", "LHA Compress........: ", "LHA Uncompress......: ",
      "ARC Compress........: ", "ARC Uncompress......: ", "PAK Compress........: ",
      "PAK Uncompress......: ",
  };
  static_assert(std::size(kLabels) == kArchiverCount);
  for (size_t i = 0; i < kArchiverCount; ++i) {
    WriteLabelled(report, kLabels[i], system.archiver(i));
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
  report.SectionBreak();
}

}  // namespace plux
