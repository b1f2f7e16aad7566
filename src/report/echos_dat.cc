/*
 * Prints the echo areas of echos.dat, one block per record. ReportEchoSection writes the heading
 * and passes each record to WriteRecord, which decodes fields at fixed offsets from the raw bytes
 * and prints them in report order, not file order. The conference number is also the key into
 * `names`, so those names must be loaded beforehand.
 */
#include "report/echos_dat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "report/address_list.h"
#include "config/config_file.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "config/word16.h"
#include "report/group_letter.h"
#include "report/report_lines.h"

namespace plux {

using namespace echo_record;

namespace {

void WriteRecord(ReportTarget& report, std::string_view record, const ConferenceNames& names) {
  report.EndLine();
  WriteLabelled(report, "Echo Name...........: ", FieldText(record, kEchoName));

  const int conference = DecodeWord(record.data() + kConference.offset);
  // The field is two bytes and signed, so the longest text is "-32768", six characters. to_chars
  // adds no NUL; number_end bounds the text instead.
  char number[8];
  const char* number_end = std::to_chars(number, number + sizeof number, conference).ptr;
  report.Write("Conference Number...: ");
  report.Write(std::string_view(number, number_end));
  report.Write(" - ");
  report.Write(names.Lookup(conference));
  report.EndLine();

  WriteLabelled(report, "Group Security......: ",
                GroupLetter(static_cast<unsigned char>(record[kGroup.offset])));
  WriteLabelled(report, "Origin Line.........: ", FieldText(record, kOriginLine));
  WriteLabelled(report, "SeenBy Address......: ",
                FormatAddress(DecodeAddress(record.data() + kSeenBy.offset)));

  // Only the record's own 100 slots exist; a larger stored count reads no
  // further than the last of them.
  const int stored_count = DecodeWord(record.data() + kNodeCount.offset);
  // A negative stored count becomes 0 and lists no nodes; without the lower bound the cast to
  // size_t would make it huge.
  const size_t count = static_cast<size_t>(std::clamp<int>(stored_count, 0, kSlotCount));
  std::array<NodeAddress, kSlotCount> nodes;
  for (size_t k = 0; k < count; ++k) {
    // k counts from 0 here: slot 0 is at offset 176, slot 99 at 968, the last 8 bytes of the
    // record.
    nodes[k] = DecodeAddress(record.data() + kNodeSlots.offset + kNodeAddressSize * k);
  }
  AddressList(report, "Nodes...............: ", std::span(nodes.data(), count));
}

}  // namespace

void ReportEchoSection(ReportTarget& report, const ConferenceNames& names,
                       const DosFileSystem& files) {
  WriteHeading(report, "Echo Configuration");
  ConfigFile file("echos.dat", files);
  file.ForEachRecord(kSize, [&](std::string_view record) { WriteRecord(report, record, names); });
  file.Close();
}

}  // namespace plux
