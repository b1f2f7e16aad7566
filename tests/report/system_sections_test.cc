/*
 * Writes a system file into a fresh directory, reads it back through ConfigFile and
 * ReadSystemRecord, and compares the report made from it. The report has three sections of fixed
 * length, each closed by a line of dashes, so most tests pick lines by number. Beside the lines,
 * the tests follow the node 1 path, which the record hands out whole while the report shows it
 * cut. They also cover files that are missing, too short or longer than the part that is read.
 */
#include "report/system_sections.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/file_names.h"
#include "config/system_record.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using namespace system_record;
using testing::CapturedReport;
using testing::ConfigBytes;
using testing::FilesIn;
using testing::TestDir;

const std::string kBreak(74, '-');

// The record exists only inside the callback, so the node 1 path is copied out there for callers
// that ask for it. The file is opened in the callback too, so every run of it reads the directory
// anew.
std::vector<std::string> Report(const TestDir& dir, std::string* node1_path = nullptr) {
  return testing::LinesOnBothChannels([&](ReportTarget& report) {
    ConfigFile file(kSystemFileName, FilesIn(dir.path()));
    const SystemRecord system = ReadSystemRecord(file);
    ReportSystemConfiguration(report, system);
    if (node1_path != nullptr) *node1_path = system.node1_path();
  });
}

// Gives every reported field a value of its own, so that two swapped lines or offsets would show
// up in the comparison.
ConfigBytes FullSystem() {
  ConfigBytes bytes(kBytesRead);
  bytes.Text(kNode1Path, "C:\\BBS\\")
      .Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
      .Text(kInEchoDirectory, "C:\\FD\\IN\\")
      .Text(kOutEchoDirectory, "C:\\FD\\OUT\\")
      .Text(kBadEchoDirectory, "C:\\FD\\BAD\\")
      .Text(kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
      .Text(kEchoListFileName, "C:\\CORVANE\\ECHOLIST.TXT")
      .Text(kOriginLine, "The Lighthouse BBS")
      .Text(kSysopName, "Ann Example")
      .Byte(kMailerType, 1)
      .Address(kMainAddress, "2:250/123.0");
  // Compress and uncompress commands alternate, one pair per archive type, in the order the report
  // prints them.
  const char* archivers[] = {"PKZIP -m", "PKUNZIP -o", "ARJ m",   "ARJ e", "LHA m",
                             "LHA e",    "PKPAK m",    "PKUNPAK", "PAK a", "PAK e"};
  for (size_t i = 0; i < 10; ++i) bytes.Text(Archiver(i), archivers[i]);
  // Only the first and the last of the 25 slots are set; the unset ones between them must leave no
  // trace in the list.
  bytes.Address(Aka(0), "2:250/124.0").Address(Aka(24), "21:1/100.0");
  return bytes;
}

TEST(SystemSectionsTest, ThreeSectionsInTheirLineOrder) {
  TestDir dir;
  FullSystem().WriteTo(dir / "corvane.dat");
  std::string node1_path;
  EXPECT_EQ(Report(dir, &node1_path), (std::vector<std::string>{
                                          "System Configuration",
                                          "",
                                          "Main Address........: 2:250/123.0",
                                          "Mailer Type.........: Binkley",
                                          "Sysop Name..........: Ann Example",
                                          "Origin Line.........: The Lighthouse BBS",
                                          "AKAs................: 2:250/124.0 21:1/100.0 ",
                                          kBreak,
                                          "Path Configuration",
                                          "",
                                          "Node 1 Path.........: C:\\BBS\\",
                                          "NetMail directory...: C:\\FD\\MAIL\\",
                                          "InEcho directory....: C:\\FD\\IN\\",
                                          "OutEcho directory...: C:\\FD\\OUT\\",
                                          "BadEcho directory...: C:\\FD\\BAD\\",
                                          "EchoList filename...: C:\\CORVANE\\ECHOLIST.TXT",
                                          "LogFile filename....: C:\\CORVANE\\CORVANE.LOG",
                                          kBreak,
                                          "Archiver Configuration",
                                          "",
                                          "ZIP Compress........: PKZIP -m",
                                          "ZIP Uncompress......: PKUNZIP -o",
                                          "ARJ Compress........: ARJ m",
                                          "ARJ Uncompress......: ARJ e",
                                          "LHA Compress........: LHA m",
                                          "LHA Uncompress......: LHA e",
                                          "ARC Compress........: PKPAK m",
                                          "ARC Uncompress......: PKUNPAK",
                                          "PAK Compress........: PAK a",
                                          "PAK Uncompress......: PAK e",
                                          kBreak,
                                      }));
  EXPECT_EQ(node1_path, "C:\\BBS\\");
}

// Opening the missing file must succeed and leave a file behind, and the record then reads as
// zeros. The line count stays whole: 8 for the system section, 10 for the paths and 13 for the
// archivers, each with its dashes, make 31.
TEST(SystemSectionsTest, MissingFileIsCreatedAndReportsZeros) {
  TestDir dir;
  const auto lines = Report(dir);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[2], "Main Address........: 0:0/0.0");
  EXPECT_EQ(lines[3], "Mailer Type.........: Front Door");
  EXPECT_EQ(lines[4], "Sysop Name..........: ");
  EXPECT_EQ(lines[6], "AKAs................: ");
  EXPECT_EQ(lines[10], "Node 1 Path.........: ");
  EXPECT_EQ(lines[29], "PAK Uncompress......: ");
  EXPECT_TRUE(std::filesystem::exists(dir / "corvane.dat"));
}

// Only a first byte of exactly 1 selects the second mailer name; 2 falls back to the same name as
// 0. The second byte is varied on both sides to show that it does not count, as it would if the
// field were read as a 16-bit number.
TEST(SystemSectionsTest, MailerTypeLooksAtTheFirstByteOnly) {
  const struct {
    std::string bytes;
    const char* shown;
  } cases[] = {{"\x01\x00"s, "Binkley"},
               {"\x01\xFF"s, "Binkley"},
               {"\x00\x01"s, "Front Door"},
               {"\x00\x00"s, "Front Door"},
               {"\x02\x00"s, "Front Door"}};
  for (const auto& c : cases) {
    // A new directory for each case keeps the file of the previous one from being read.
    TestDir dir;
    ConfigBytes(kBytesRead).Text(kMailerType, c.bytes).WriteTo(dir / "corvane.dat");
    EXPECT_EQ(Report(dir)[3], "Mailer Type.........: "s + c.shown);
  }
}

TEST(SystemSectionsTest, ValuesCutTo54ButNode1PathKeptWhole) {
  TestDir dir;
  const std::string sysop(80, 's');
  // The 54th character still falls among the letters, so the report shows no blanks, while the
  // path handed out must keep all three.
  const std::string node1 = std::string(57, 'p') + "   ";  // 60 with trailing blanks
  ConfigBytes(kBytesRead)
      .Text(kSysopName, sysop)
      .Text(kNode1Path, node1)
      .Text(kOriginLine, std::string(81, 'o'))  // no NUL at all
      .WriteTo(dir / "corvane.dat");
  std::string node1_path;
  const auto lines = Report(dir, &node1_path);
  EXPECT_EQ(lines[4], "Sysop Name..........: " + std::string(54, 's'));
  // The 22 characters of the label and 54 of the value.
  EXPECT_EQ(lines[4].size(), 76u);
  EXPECT_EQ(lines[5], "Origin Line.........: " + std::string(54, 'o'));
  EXPECT_EQ(lines[10], "Node 1 Path.........: " + node1.substr(0, 54));
  EXPECT_EQ(node1_path, node1);

  TestDir full;
  // A path that fills its 81 bytes leaves no room for a NUL, so reading has to stop at the end of
  // the field and still return every character.
  ConfigBytes(kBytesRead).Text(kNode1Path, std::string(81, 'n')).WriteTo(full / "corvane.dat");
  Report(full, &node1_path);
  EXPECT_EQ(node1_path, std::string(81, 'n'));
}

TEST(SystemSectionsTest, ShortFileAndUnreadBytes) {
  TestDir dir;
  // Cut inside the sysop name and before the AKAs: the rest reads as NUL.
  FullSystem().Resize(kSysopName.offset + 4).WriteTo(dir / "corvane.dat");
  const auto lines = Report(dir);
  // The main address lies beyond the cut, unlike the origin line, which is still complete.
  EXPECT_EQ(lines[2], "Main Address........: 0:0/0.0");
  // Four bytes of the name survive, the blank among them, and the NULs after them end the text.
  EXPECT_EQ(lines[4], "Sysop Name..........: Ann ");
  EXPECT_EQ(lines[5], "Origin Line.........: The Lighthouse BBS");
  EXPECT_EQ(lines[6], "AKAs................: ");

  TestDir cut_in_akas;  // the end of the file cuts the last AKA after its zone and net
  FullSystem().Resize(kAkas.offset + 8 * 24 + 4).WriteTo(cut_in_akas / "corvane.dat");
  // An address takes 8 bytes, so 8 * 24 + 4 keeps the first half of slot 24. Its node 100 is lost
  // and reads as 0, but zone and net are not zero, so the entry still counts as set and is listed.
  EXPECT_EQ(Report(cut_in_akas)[6], "AKAs................: 2:250/124.0 21:1/0.0 ");

  TestDir padded;  // bytes 1149, 1150 and everything from 1351 on change nothing
  FullSystem()
      .Text(1149, "\xFF\xFF"s)
      .Text(kBytesRead, std::string(500, '\xAA'))
      .WriteTo(padded / "corvane.dat");
  TestDir plain;
  FullSystem().WriteTo(plain / "corvane.dat");
  // Comparing two reports covers every line at once, without naming the ones that stray bytes
  // might disturb.
  EXPECT_EQ(Report(padded), Report(plain));
}

}  // namespace
}  // namespace plux
