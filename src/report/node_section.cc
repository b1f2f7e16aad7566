#include "report/node_section.h"

#include <algorithm>
#include <cstring>

#include "config/codes.h"
#include "report/report_lines.h"

namespace plux {
namespace {

// The routing flag's name padded to the six characters of the longest, so
// that the values line up as the processor's own screens show them.
struct PaddedRouting {
  explicit PaddedRouting(unsigned char code) : name(RoutingFlagName(code)) {
    std::memset(text, ' ', sizeof text);
    if (!name.empty()) std::memcpy(text, name.data(), name.size());
  }
  std::string_view view() const {
    return name.empty() ? name : std::string_view(text, sizeof text);
  }

  std::string_view name;
  char text[6];
};

}  // namespace

void WriteLink(ReportTarget& report, const Link& link) {
  report.EndLine();
  WriteLabelled(report, "Node Address........: ", AddressText(link.address).view());
  WriteLabelled(report, "Areafix Password....: ", link.areafix_password);
  WriteLabelled(report, "PKT Password........: ", link.pkt_password);
  WriteLabelled(report, "Archive Type........: ", ArchiveTypeName(link.archive_type));
  WriteLabelled(report, "Origin Address......: ", AddressText(link.origin).view());
  WriteLabelled(report, "Routing Flag........: ", PaddedRouting(link.routing_flag).view());
  WriteLabelled(report, "Group Security......: ", GroupLetters(link.group_flags).view());
}

}  // namespace plux
