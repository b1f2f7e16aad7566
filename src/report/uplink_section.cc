#include "report/uplink_section.h"

#include "config/codes.h"
#include "config/file_names.h"
#include "config/uplink.h"
#include "report/report_lines.h"

namespace plux {
namespace {

// An uplink's texts are shown whole, as stored, NUL bytes included.
void WriteUplink(ReportTarget& report, const Uplink& uplink) {
  report.EndLine();
  WriteLabelled(report, "Uplink Address......: ", FormatAddress(uplink.address));
  WriteLabelled(report, "Echo List...........: ", uplink.echo_list);
  WriteLabelled(report, "Areafix Password....: ", uplink.areafix_password);
  WriteLabelled(report, "Group Security......: ", GroupLetter(uplink.group));
  WriteLabelled(report, "Origin Address......: ", FormatAddress(uplink.origin));
}

}  // namespace

void ReportUplinkSection(ReportTarget& report, const DosFileSystem& files) {
  WriteHeading(report, "Uplink Configuration");
  ConfigFile file(kUplinkFileName, files);
  ForEachUplink(file, [&](const Uplink& uplink) { WriteUplink(report, uplink); });
  file.Close();
}

}  // namespace plux
