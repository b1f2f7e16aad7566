/*
 * Prints one already decoded uplink as a block of labelled lines. ReportWriter::OnUplink calls it
 * for each uplink, after BeginFile has written the section heading.
 */
#include "report/uplink_section.h"

#include "config/codes.h"
#include "report/report_lines.h"

namespace plux {

void WriteUplink(ReportTarget& report, const Uplink& uplink) {
  // The empty line leads the block, so none trails the last uplink.
  report.EndLine();
  WriteLabelled(report, "Uplink Address......: ", AddressText(uplink.address).view());
  WriteLabelled(report, "Echo List...........: ", uplink.echo_list);
  WriteLabelled(report, "Areafix Password....: ", uplink.areafix_password);
  WriteLabelled(report, "Group Security......: ", GroupLetter(uplink.group).view());
  WriteLabelled(report, "Origin Address......: ", AddressText(uplink.origin).view());
}

}  // namespace plux
