#include "report/echo_section.h"

#include <charconv>

#include "config/codes.h"
#include "config/echo_area.h"
#include "config/file_names.h"
#include "report/address_list.h"
#include "report/report_lines.h"

namespace plux {
namespace {

void WriteArea(ReportTarget& report, const EchoArea& area, const ConferenceNames& names) {
  report.EndLine();
  WriteLabelled(report, "Echo Name...........: ", ApplyNulRule(area.name));

  char number[8];
  const char* number_end = std::to_chars(number, number + sizeof number, area.conference).ptr;
  report.Write("Conference Number...: ");
  report.Write(std::string_view(number, number_end));
  report.Write(" - ");
  report.Write(names.Lookup(area.conference));
  report.EndLine();

  WriteLabelled(report, "Group Security......: ", GroupLetter(area.group));
  WriteLabelled(report, "Origin Line.........: ", ApplyNulRule(area.origin_line));
  WriteLabelled(report, "SeenBy Address......: ", FormatAddress(area.seen_by));
  AddressList(report, "Nodes...............: ", area.nodes());
}

}  // namespace

void ReportEchoSection(ReportTarget& report, const ConferenceNames& names,
                       const DosFileSystem& files) {
  WriteHeading(report, "Echo Configuration");
  ConfigFile file(kEchoAreaFileName, files);
  ForEachEchoArea(file, [&](const EchoArea& area) { WriteArea(report, area, names); });
  file.Close();
}

}  // namespace plux
