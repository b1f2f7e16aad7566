/*
 * Prints the linked nodes of links.dat and turns their coded bytes into words and letters.
 * ReportNodeSection passes each record to WriteRecord, which picks the fields by offset. Archive
 * type and routing flag go through TableEntry, a lookup in one packed string, while the group
 * flags go through ByteToBits and GroupLetters. The conversions keep no state and accept every
 * byte value.
 */
#include "report/links_dat.h"

#include <algorithm>

#include "config/config_file.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "report/report_lines.h"

namespace plux {
namespace {

using namespace link_record;

// Names stored as one text of fixed-width entries; a value past the end
// selects the empty text.
std::string_view TableEntry(std::string_view table, size_t width, unsigned char value) {
  // With width 3, value 3 starts at 9 and gives "ARC"; value 5 starts at 15, the table's size, and
  // gives the empty text. The test must come before substr, which throws when the start lies
  // beyond the end.
  const size_t start = width * value;
  if (start >= table.size()) return {};
  return table.substr(start, width);
}

void WriteRecord(ReportTarget& report, std::string_view record) {
  report.EndLine();
  WriteLabelled(report, "Node Address........: ",
                FormatAddress(DecodeAddress(record.data() + kNodeAddress.offset)));
  WriteLabelled(report, "Areafix Password....: ", FieldBytes(record, kAreafixPassword));
  WriteLabelled(report, "PKT Password........: ", FieldBytes(record, kPktPassword));
  WriteLabelled(report, "Archive Type........: ",
                ArchiveTypeName(static_cast<unsigned char>(record[kArchiveType.offset])));
  WriteLabelled(report, "Origin Address......: ",
                FormatAddress(DecodeAddress(record.data() + kOriginAddress.offset)));
  WriteLabelled(report, "Routing Flag........: ",
                RoutingFlagName(static_cast<unsigned char>(record[kRoutingFlag.offset])));
  WriteLabelled(report, "Group Security......: ", GroupLetters(FieldBytes(record, kGroupFlags)));
}

}  // namespace

std::string ByteToBits(unsigned char byte) {
  std::string bits(8, '0');
  for (int j = 7; j >= 0; --j) {
    // Bit 7 lands at index 0, so 5 gives "00000101".
    if ((byte & (1 << j)) != 0) bits[static_cast<size_t>(7 - j)] = '1';
  }
  return bits;
}

std::string GroupLetters(std::string_view flag_bytes) {
  std::string bits;
  bits.reserve(8 * flag_bytes.size());
  for (char byte : flag_bytes) {
    std::string byte_bits = ByteToBits(static_cast<unsigned char>(byte));
    std::reverse(byte_bits.begin(), byte_bits.end());  // bit 0 first
    bits += byte_bits;
  }
  // Four flag bytes make 32 bits, of which the last six are dropped; a shorter input is filled up
  // with '0', so the result has 26 letters for any input.
  bits.resize(26, '0');
  for (size_t m = 0; m < bits.size(); ++m) {
    // A first byte of 5 sets bits 0 and 2, and the text begins "AbCd".
    bits[m] = static_cast<char>((bits[m] == '1' ? 'A' : 'a') + m);
  }
  return bits;
}

std::string_view ArchiveTypeName(unsigned char value) {
  return TableEntry("ZIPARJLHAARCPAK", 3, value);
}

std::string_view RoutingFlagName(unsigned char value) {
  // The blanks are part of the table: each entry must fill six characters, or the names after it
  // would shift.
  return TableEntry("NormalHold  DirectCrash ", 6, value);
}

void ReportNodeSection(ReportTarget& report, const DosFileSystem& files) {
  WriteHeading(report, "Node Configuration");
  ConfigFile file("links.dat", files);
  file.ForEachRecord(kSize, [&](std::string_view record) { WriteRecord(report, record); });
  file.Close();
}

}  // namespace plux
