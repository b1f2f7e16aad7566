/*
 * Prints three sections from one ConfigFile, reading by fixed offset, so the order of the lines
 * follows the report and not the file. Text goes through ReadField, which cuts it at a NUL;
 * addresses are read as raw bytes and decoded, since a NUL is an ordinary part of their numbers.
 * The Node 1 path is picked up in the Path section and handed back to the caller at the end.
 */
#include "report/corvane_dat.h"

#include <array>
#include <string_view>

#include "report/address_list.h"
#include "config/config_file.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "report/report_lines.h"

namespace plux {
namespace {

using namespace system_record;

// Each section of this file starts with its heading and an empty line.
void Heading(ReportTarget& report, std::string_view heading) {
  WriteHeading(report, heading);
  report.EndLine();
}

NodeAddress ReadAddress(ConfigFile& file, size_t offset) {
  char bytes[kNodeAddressSize];
  file.Read(offset, sizeof bytes, bytes);
  return DecodeAddress(bytes);
}

// Each value is read just before its line is written.
void SystemSection(ReportTarget& report, ConfigFile& file) {
  report.Write("Main Address........: ");
  report.Write(FormatAddress(ReadAddress(file, kMainAddress.offset)));
  report.EndLine();

  const std::string mailer = ReadField(file, kMailerType.offset, kMailerType.length);
  // ApplyNulRule leaves a two-byte field whole, and only its first byte is compared: a value other
  // than 1, zero included, gives the second name.
  WriteLabelled(report, "Mailer Type.........: ", mailer[0] == 1 ? "Binkley" : "Front Door");
  WriteLabelled(report,
                "Sysop Name..........: ", ReadField(file, kSysopName.offset, kSysopName.length));
  WriteLabelled(report,
                "Origin Line.........: ", ReadField(file, kOriginLine.offset, kOriginLine.length));

  std::array<NodeAddress, kAkaCount> akas;
  // All the addresses are read before the list is written. The last, k = 24, starts at 1151 + 8 *
  // 24 = 1343 and ends just before 1351.
  for (size_t k = 0; k < kAkaCount; ++k) {
    akas[k] = ReadAddress(file, kAkas.offset + kNodeAddressSize * k);
  }
  AddressList(report, "AKAs................: ", akas);
}

std::string PathSection(ReportTarget& report, ConfigFile& file) {
  // Read apart from the table below because the caller needs the value as well as the printed
  // line.
  std::string node1_path = ReadField(file, kNode1Path.offset, kNode1Path.length);
  WriteLabelled(report, "Node 1 Path.........: ", node1_path);
  struct PathLine {
    std::string_view label;
    Field field;
  };
  // In printing order, which is not file order: the echo list name at 486 comes before the log
  // file name at 405.
  static constexpr PathLine kLines[] = {
      {"NetMail directory...: ", kNetMailDirectory}, {"InEcho directory....: ", kInEchoDirectory},
      {"OutEcho directory...: ", kOutEchoDirectory}, {"BadEcho directory...: ", kBadEchoDirectory},
      {"EchoList filename...: ", kEchoListFileName}, {"LogFile filename....: ", kLogFileName},
  };
  for (const PathLine& line : kLines) {
    WriteLabelled(report, line.label, ReadField(file, line.field.offset, line.field.length));
  }
  return node1_path;
}

void ArchiverSection(ReportTarget& report, ConfigFile& file) {
  static constexpr std::string_view kLabels[] = {
      "ZIP Compress........: ", "ZIP Uncompress......: ", "ARJ Compress........: ",
      "ARJ Uncompress......: ", "LHA Compress........: ", "LHA Uncompress......: ",
      "ARC Compress........: ", "ARC Uncompress......: ", "PAK Compress........: ",
      "PAK Uncompress......: ",
  };
  // Ties the labels to the layout: 10 labels of 41 bytes must fill the 410-byte field, so adding a
  // label alone does not compile.
  static_assert(std::size(kLabels) * kArchiverLength == kArchivers.length);
  for (size_t i = 0; i < std::size(kLabels); ++i) {
    WriteLabelled(report, kLabels[i],
                  ReadField(file, kArchivers.offset + kArchiverLength * i, kArchiverLength));
  }
}

}  // namespace

std::string ReportSystemConfiguration(ReportTarget& report, const DosFileSystem& files) {
  Heading(report, "System Configuration");
  ConfigFile file("corvane.dat", files);
  SystemSection(report, file);
  report.SectionBreak();

  Heading(report, "Path Configuration");
  std::string node1_path = PathSection(report, file);
  report.SectionBreak();

  Heading(report, "Archiver Configuration");
  ArchiverSection(report, file);
  report.WriteSeparator();
  file.Close();
  report.Pause();
  return node1_path;
}

}  // namespace plux
