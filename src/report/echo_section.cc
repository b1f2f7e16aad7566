#include "report/echo_section.h"

#include "config/codes.h"
#include "platform/decimal.h"
#include "report/address_list.h"
#include "report/report_lines.h"

namespace plux {

void WriteEchoArea(ReportTarget& report, const EchoArea& area, std::string_view conference_name) {
  report.EndLine();
  WriteLabelled(report, "Echo Name...........: ", ApplyNulRule(area.name));

  char number[kMaxDecimalLength];
  const char* number_end = PutDecimal(int64_t{area.conference}, number);
  report.Write("Conference Number...: ");
  report.Write(std::string_view(number, number_end));
  report.Write(" - ");
  report.Write(conference_name);
  report.EndLine();

  WriteLabelled(report, "Group Security......: ", GroupLetter(area.group));
  WriteLabelled(report, "Origin Line.........: ", ApplyNulRule(area.origin_line));
  WriteLabelled(report, "SeenBy Address......: ", FormatAddress(area.seen_by));
  AddressList(report, "Nodes...............: ", area.nodes());
}

}  // namespace plux
