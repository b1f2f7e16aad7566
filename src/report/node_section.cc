#include "report/node_section.h"

#include "config/codes.h"
#include "config/file_names.h"
#include "config/link.h"
#include "report/report_lines.h"

namespace plux {
namespace {

// A link's texts are shown whole, as stored, NUL bytes included.
void WriteLink(ReportTarget& report, const Link& link) {
  report.EndLine();
  WriteLabelled(report, "Node Address........: ", FormatAddress(link.address));
  WriteLabelled(report, "Areafix Password....: ", link.areafix_password);
  WriteLabelled(report, "PKT Password........: ", link.pkt_password);
  WriteLabelled(report, "Archive Type........: ", ArchiveTypeName(link.archive_type));
  WriteLabelled(report, "Origin Address......: ", FormatAddress(link.origin));
  WriteLabelled(report, "Routing Flag........: ", RoutingFlagName(link.routing_flag));
  WriteLabelled(report, "Group Security......: ", GroupLetters(link.group_flags).view());
}

}  // namespace

void ReportNodeSection(ReportTarget& report, const DosFileSystem& files) {
  WriteHeading(report, "Node Configuration");
  ConfigFile file(kLinkFileName, files);
  ForEachLink(file, [&](const Link& link) { WriteLink(report, link); });
  file.Close();
}

}  // namespace plux
