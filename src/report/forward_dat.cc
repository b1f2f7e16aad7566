/*
 * Prints the uplinks of forward.dat straight from their raw records. ReportUplinkSection writes
 * the heading, and WriteRecord then decodes each record by the offsets in uplink_record, keeping
 * nothing between records.
 */
#include "report/forward_dat.h"

#include <string>

#include "config/config_file.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "report/group_letter.h"
#include "report/report_lines.h"

namespace plux {
namespace {

using namespace uplink_record;

void WriteRecord(ReportTarget& report, std::string_view record) {
  report.EndLine();
  WriteLabelled(report, "Uplink Address......: ",
                FormatAddress(DecodeAddress(record.data() + kUplinkAddress.offset)));
  // WriteLabelled cuts the value to 54 characters, so the last 27 of the 81 stored bytes do not
  // show.
  WriteLabelled(report, "Echo List...........: ", FieldBytes(record, kEchoList));
  WriteLabelled(report, "Areafix Password....: ", FieldBytes(record, kAreafixPassword));
  // Only the first of the field's two bytes counts: 3 gives "D".
  WriteLabelled(report, "Group Security......: ",
                GroupLetter(static_cast<unsigned char>(record[kGroup.offset])));
  WriteLabelled(report, "Origin Address......: ",
                FormatAddress(DecodeAddress(record.data() + kOriginAddress.offset)));
}

}  // namespace

void ReportUplinkSection(ReportTarget& report, const DosFileSystem& files) {
  WriteHeading(report, "Uplink Configuration");
  ConfigFile file("forward.dat", files);
  file.ForEachRecord(kSize, [&](std::string_view record) { WriteRecord(report, record); });
  file.Close();
}

}  // namespace plux
