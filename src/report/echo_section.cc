/*
 * Turns one decoded EchoArea into its report block, without reading a file itself. Name and origin
 * are cut at their first NUL here, and the node list is left to AddressList for wrapping.
 */
#include "report/echo_section.h"

#include <cstring>

#include "config/codes.h"
#include "platform/decimal.h"
#include "report/address_list.h"
#include "report/report_lines.h"

namespace plux {

void WriteEchoArea(ReportTarget& report, const EchoArea& area, std::string_view conference_name) {
  report.EndLine();
  WriteLabelled(report, "Echo Name...........: ", ApplyNulRule(area.name));

  // Label, number and " - " fit on any row whole: one piece, then the name.
  constexpr std::string_view kLabel = "Conference Number...: ";
  char text[kLabel.size() + kMaxDecimalLength + 3];
  std::memcpy(text, kLabel.data(), kLabel.size());
  // PutDecimal returns the end of the digits, where " - " goes. For conference 7 the piece is 22 +
  // 1 + 3 = 26 characters; it has no terminating NUL, so its length is passed explicitly.
  char* end = PutDecimal(int64_t{area.conference}, text + kLabel.size());
  std::memcpy(end, " - ", 3);
  report.WriteLine(std::string_view(text, static_cast<size_t>(end + 3 - text)), conference_name);

  WriteLabelled(report, "Group Security......: ", GroupLetter(area.group).view());
  WriteLabelled(report, "Origin Line.........: ", ApplyNulRule(area.origin_line));
  WriteLabelled(report, "SeenBy Address......: ", AddressText(area.seen_by).view());
  AddressList(report, "Nodes...............: ", area.nodes());
}

}  // namespace plux
