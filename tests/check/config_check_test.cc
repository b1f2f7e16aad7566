#include "check/config_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "check/finding.h"
#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "console/output_file.h"
#include "export/export_format.h"
#include "export/export_run.h"
#include "platform/posix_io.h"
#include "support/config_builder.h"
#include "support/hostile_config.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigBytes;
using testing::Snapshot;
using testing::TestDir;
using testing::WriteFile;

// Field `field` of record `n` (from 1) of a file of `size`-byte records.
Field InRecord(size_t size, size_t n, Field field) {
  // Record numbers start at 1, as in the finding lines: record 2 of the 976-byte echo records adds
  // 976 to the field's offset. With n = 0 the unsigned subtraction would wrap.
  return Field{(n - 1) * size + field.offset, field.length};
}
Field Echo(size_t n, Field field) { return InRecord(echo_record::kSize, n, field); }
Field LinkField(size_t n, Field field) { return InRecord(link_record::kSize, n, field); }
Field UplinkField(size_t n, Field field) { return InRecord(uplink_record::kSize, n, field); }

ConfigBytes Record(size_t size) { return ConfigBytes(size); }

// The field holds `text` and NUL bytes after it.
void Put(ConfigBytes& bytes, Field field, std::string_view text) {
  // The padding fills the field to its end, so nothing of a longer earlier text survives behind a
  // shorter one, and "" clears the field. The text must not be longer than the field: the
  // subtraction is unsigned and would ask for a huge string.
  bytes.Text(field, std::string(text) + std::string(field.length - text.size(), '\0'));
}

// Four group flag bytes, lowest first.
std::string FlagBytes(uint32_t flags) {
  std::string bytes(4, '\0');
  // The shift binds tighter than the mask, so byte i gets bits 8i to 8i+7. 0x2000000, which is bit
  // 25, gives the bytes 0, 0, 0, 2.
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>(flags >> (8 * i) & 0xFF);
  return bytes;
}

// A configuration that checks clean: every file there, every path a directory
// below drive C:, every node and uplink linked, every area's group granted,
// every origin and SeenBy address one of the system's addresses, every echo
// list file there. Tests change one thing in it.
struct Fixture {
  ConfigBytes system{system_record::kBytesRead};
  ConfigBytes conferences;
  ConfigBytes echos;
  ConfigBytes links;
  ConfigBytes uplinks;
  std::set<std::string> directories = {"MWORK",    "c/FD/MAIL", "c/FD/IN",
                                       "c/FD/OUT", "c/FD/BAD",  "c/CORVANE"};
  std::set<std::string> lists = {"c/CORVANE/NET250.NA"};  // echo list files, written empty
  std::set<std::string> absent;                           // files not written
  std::set<std::string> as_directory;                     // files written as directories instead
  bool drive_c = true;  // PLUX_DRIVE_C is the directory `drive_c_dir`
  std::string drive_c_dir = "c";

  Fixture() {
    using namespace system_record;
    // The spellings differ on purpose of coverage: InEcho has no closing backslash and OutEcho is
    // in lower case, yet both must pass. Neither the log nor the echo list is written, because for
    // these two settings it is the directory that must exist, not the file. Aka(0) appears in
    // findings as AKA 1.
    system.Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
        .Text(kInEchoDirectory, "C:\\FD\\IN")
        .Text(kOutEchoDirectory, "c:\\fd\\out\\")
        .Text(kBadEchoDirectory, "C:\\FD\\BAD\\")
        .Text(kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
        .Text(kEchoListFileName, "ECHOLIST.TXT")
        .Address(kMainAddress, "2:250/123.0")
        .Address(Aka(0), "2:250/124.0");
    // Two records give names to conferences 1 and 2, the ones the areas below use, so 3 is the
    // first number without a name.
    for (const char* name : {"General", "Sysops"}) {
      conferences.Append(Record(conference_record::kSize).Text(conference_record::kName, name));
    }
    // The order of these calls fixes the record numbers that the cases rely on: areas 1 and 2,
    // links 1 and 2, uplink 1. Link 1 has group A alone and is therefore listed only in AREA.ONE;
    // link 2 has both groups and is in both areas.
    AddArea("AREA.ONE", 1, 0, {"2:250/1.0", "2:250/2.0"});
    AddArea("AREA.TWO", 2, 1, {"2:250/2.0"});
    AddLink("2:250/1.0", 0x1);  // group A
    AddLink("2:250/2.0", 0x3);  // groups A and B
    AddUplink("2:250/1.0");
  }

  void AddArea(const char* name, int conference, unsigned char group,
               const std::vector<const char*>& nodes) {
    using namespace echo_record;
    ConfigBytes record(kSize);
    record.Text(kEchoName, name)
        .Word(kConference, conference)
        .Byte(kGroup, group)
        .Word(kNodeCount, static_cast<int>(nodes.size()))
        .Address(kSeenBy, "2:250/123.0");
    for (size_t k = 0; k < nodes.size(); ++k) record.Address(NodeSlot(k), nodes[k]);
    echos.Append(record);
  }

  // `group_flags` as stored: bit k grants letter k.
  void AddLink(const char* address, uint32_t group_flags) {
    using namespace link_record;
    // Links take AKA 1 as their origin, whereas uplinks take the main address. Removing the AKAs
    // therefore disturbs only the links, and unsetting the main address only the uplinks.
    links.Append(Record(kSize)
                     .Address(kNodeAddress, address)
                     .Address(kOriginAddress, "2:250/124.0")
                     .Text(kAreafixPassword, "FIXPASS")
                     .Text(kPktPassword, "PKTPASS")
                     .Text(kGroupFlags, FlagBytes(group_flags)));
  }

  void AddUplink(const char* address) {
    using namespace uplink_record;
    uplinks.Append(Record(kSize)
                       .Address(kUplinkAddress, address)
                       .Address(kOriginAddress, "2:250/123.0")
                       .Text(kEchoList, "C:\\CORVANE\\NET250.NA")
                       .Text(kAreafixPassword, "UPFIX"));
  }

  void WriteTo(const std::filesystem::path& dir) const {
    for (const std::string& directory : directories) {
      std::filesystem::create_directories(dir / directory);
    }
    for (const std::string& list : lists) {
      if (std::filesystem::is_directory((dir / list).parent_path())) WriteFile(dir / list, "");
    }
    const std::map<std::string, const ConfigBytes*> files = {{"corvane.dat", &system},
                                                             {"MWORK/MCONF.DAT", &conferences},
                                                             {"echos.dat", &echos},
                                                             {"links.dat", &links},
                                                             {"forward.dat", &uplinks}};
    for (const auto& [name, bytes] : files) {
      if (absent.contains(name)) continue;
      if (as_directory.contains(name)) {
        std::filesystem::create_directories(dir / name);
      } else if (std::filesystem::is_directory((dir / name).parent_path())) {
        bytes->WriteTo(dir / name);
      }
    }
  }
};

// The finding lines of the fixture's check, in the order they came; the
// directory must be the same afterwards, entry for entry and byte for byte.
std::vector<std::string> CheckLines(const Fixture& fixture, Io& io = SystemIo(),
                                    const TestDir& dir = TestDir()) {
  fixture.WriteTo(dir.path());
  DosFileSystem::DriveRoots drives;
  if (fixture.drive_c) drives['C' - 'A'] = (dir / fixture.drive_c_dir).string();
  const DosFileSystem files(dir.path().string(), drives, io);
  const auto before = Snapshot(dir.path());
  std::vector<std::string> lines;
  CheckConfiguration(files, [&](const Finding& finding) {
    std::string line;
    AppendFindingLine(finding, line);
    EXPECT_EQ(line.back(), '\n');
    line.pop_back();
    lines.push_back(line);
  });
  EXPECT_EQ(Snapshot(dir.path()), before);
  return lines;
}

// The baseline for the table: a finding given here would turn up as an extra line in the cases
// too.
TEST(ConfigCheckTest, CleanFixtureHasNoFindings) {
  EXPECT_EQ(CheckLines(Fixture()), std::vector<std::string>());
}

// One row per check at least: what to change in the clean fixture, and every
// finding line the check must then give.
struct Case {
  // Name of the check the row is for. EveryCheckHasACase counts the row only if one of its lines
  // ends in this name in brackets.
  std::string check;
  std::function<void(Fixture&)> change;
  // Compared as a whole and in order, so a side effect of the change must be listed or avoided.
  std::vector<std::string> lines;
};

const std::vector<Case>& Cases() {
  using namespace system_record;
  static const std::vector<Case> cases = {
      // Files.
      {"missing-file",
       [](Fixture& f) { f.absent.insert("forward.dat"); },
       {"forward.dat:0: error: file does not exist [missing-file]"}},
      {"missing-file",  // no names known: conference numbers are not judged
       [](Fixture& f) {
         f.absent.insert("MWORK/MCONF.DAT");
         f.echos.Word(Echo(1, echo_record::kConference), 3);
       },
       {"MWORK\\MCONF.DAT:0: error: file does not exist [missing-file]"}},
      {"missing-file",  // no settings: neither fields nor origins are judged
       [](Fixture& f) {
         f.absent.insert("corvane.dat");
         f.links.Address(LinkField(1, link_record::kOriginAddress), "9:9/9.0");
       },
       {"corvane.dat:0: error: file does not exist [missing-file]"}},
      {"missing-file",  // an empty directory: every file, in the order of the report
       [](Fixture& f) {
         f.directories.clear();
         f.absent = {"corvane.dat", "MWORK/MCONF.DAT", "echos.dat", "links.dat", "forward.dat"};
       },
       {"corvane.dat:0: error: file does not exist [missing-file]",
        "MWORK\\MCONF.DAT:0: error: directory MWORK\\ does not exist [missing-directory]",
        "echos.dat:0: error: file does not exist [missing-file]",
        "links.dat:0: error: file does not exist [missing-file]",
        "forward.dat:0: error: file does not exist [missing-file]"}},
      {"unreadable-file",  // no links known: nodes and uplinks are not judged
       [](Fixture& f) {
         f.as_directory.insert("links.dat");
         f.echos.Address(Echo(1, echo_record::NodeSlot(0)), "9:9/9.0");
       },
       // In the words of the line naming a file the report cannot read.
       {"links.dat:0: error: cannot be read: not a regular file [unreadable-file]"}},
      {"partial-record",
       [](Fixture& f) {
         f.echos.Resize(2 * echo_record::kSize + 100);
         f.echos.Word(Echo(2, echo_record::kGroup), 200);
       },
       {"echos.dat:2: error: area AREA.TWO: group byte 200 has no group letter [bad-group]",
        "echos.dat:3: error: ends in a partial record of 100 bytes (records are 976 bytes), "
        "which is never read [partial-record]"}},
      {"partial-record",
       [](Fixture& f) { f.conferences.Resize(2 * conference_record::kSize + 255); },
       {"MWORK\\MCONF.DAT:3: error: ends in a partial record of 255 bytes (records are 256 "
        "bytes), which is never read [partial-record]"}},
      {"short-system-file",
       [](Fixture& f) { f.system.Resize(1200); },
       {"corvane.dat:0: error: file is 1200 bytes, shorter than the 1351 its settings take; "
        "missing: AKAs (partly) [short-system-file]"}},
      {"short-system-file",  // whole fields and a cut one, the unread bytes 1149 and 1150 not
       // the AKA that the links' origins name is gone with them
       [](Fixture& f) { f.system.Resize(kArchivers.offset + 10); },
       {"corvane.dat:0: error: file is 749 bytes, shorter than the 1351 its settings take; "
        "missing: archiver commands (partly), AKAs [short-system-file]",
        "links.dat:1: warning: link 2:250/1.0: origin address 2:250/124.0 is neither the main "
        "address nor an AKA [foreign-origin]",
        "links.dat:2: warning: link 2:250/2.0: origin address 2:250/124.0 is neither the main "
        "address nor an AKA [foreign-origin]"}},
      // Paths.
      {"missing-directory",
       [](Fixture& f) { f.directories.erase("c/FD/MAIL"); },
       {"corvane.dat:1: error: NetMail directory C:\\FD\\MAIL\\ does not exist "
        "[missing-directory]"}},
      {"missing-directory",
       [](Fixture& f) {
         Put(f.system, kInEchoDirectory, "ECHOS.DAT");
         Put(f.system, kOutEchoDirectory, "");
       },
       {"corvane.dat:1: error: InEcho directory ECHOS.DAT is not a directory "
        "[missing-directory]",
        "corvane.dat:1: error: OutEcho directory is not set [missing-directory]"}},
      {"missing-directory",
       [](Fixture& f) {
         Put(f.system, kLogFileName, "C:\\LOGS\\CORVANE.LOG");
         Put(f.system, kEchoListFileName, "C:\\CORVANE\\X\\ECHO.TXT");
       },
       // In the order the settings show them: the echo list first.
       {"corvane.dat:1: error: EchoList filename C:\\CORVANE\\X\\ECHO.TXT: directory "
        "C:\\CORVANE\\X\\ does not exist [missing-directory]",
        "corvane.dat:1: error: LogFile filename C:\\LOGS\\CORVANE.LOG: directory C:\\LOGS\\ does "
        "not exist [missing-directory]"}},
      {"missing-directory",  // the Node 1 path joined to MWORK\ without a backslash
       [](Fixture& f) {
         Put(f.system, kNode1Path, "C:\\CORVANE");
         f.directories.insert("c/CORVANE/MWORK");
       },
       {"C:\\CORVANEMWORK\\MCONF.DAT:0: error: directory C:\\CORVANEMWORK\\ does not exist "
        "[missing-directory]"}},
      {"unmapped-drive",
       [](Fixture& f) {
         Put(f.system, kInEchoDirectory, "d:\\IN\\");
         Put(f.system, kNode1Path, "D:\\BBS\\");
       },
       {"corvane.dat:1: error: Node 1 path D:\\BBS\\: drive D: has no directory; set "
        "PLUX_DRIVE_D [unmapped-drive]",
        "corvane.dat:1: error: InEcho directory d:\\IN\\: drive D: has no directory; set "
        "PLUX_DRIVE_D [unmapped-drive]"}},
      {"unmapped-drive",  // a path from the root of no drive has no directory here
       [](Fixture& f) {
         Put(f.system, kInEchoDirectory, "\\ETC\\");
         Put(f.system, kOutEchoDirectory, "\\\\SERVER\\SHARE\\");
         Put(f.system, kLogFileName, "\\LOGS\\CORVANE.LOG");
       },
       {"corvane.dat:1: error: InEcho directory \\ETC\\: it begins at the root of no drive, "
        "which has no directory here; give it a drive letter [unmapped-drive]",
        "corvane.dat:1: error: OutEcho directory \\\\SERVER\\SHARE\\: it begins at the root of "
        "no drive, which has no directory here; give it a drive letter [unmapped-drive]",
        "corvane.dat:1: error: LogFile filename \\LOGS\\CORVANE.LOG: it begins at the root of no "
        "drive, which has no directory here; give it a drive letter [unmapped-drive]"}},
      {"bad-path",
       [](Fixture& f) { Put(f.system, kOutEchoDirectory, "C:\\FD\\OUT?\\"); },
       {"corvane.dat:1: error: OutEcho directory C:\\FD\\OUT?\\ is not a valid DOS name "
        "[bad-path]"}},
      {"bad-path",  // a file's own name, not only its directory's
       [](Fixture& f) { Put(f.system, kLogFileName, "C:\\CORVANE\\A|B.LOG"); },
       {"corvane.dat:1: error: LogFile filename C:\\CORVANE\\A|B.LOG is not a valid DOS name "
        "[bad-path]"}},
      // The uplinks' echo list files, which the processor reads; none is no list.
      {"missing-file",
       [](Fixture& f) {
         f.lists.clear();
         f.AddLink("2:250/3.0", 0x1);
         f.AddLink("2:250/4.0", 0x1);
         f.AddUplink("2:250/2.0");
         Put(f.uplinks, UplinkField(2, uplink_record::kEchoList), "c:\\corvane");
         f.AddUplink("2:250/3.0");
         Put(f.uplinks, UplinkField(3, uplink_record::kEchoList), "");
         f.AddUplink("2:250/4.0");
         Put(f.uplinks, UplinkField(4, uplink_record::kEchoList), "ECHOS.DAT");
       },
       {"forward.dat:1: error: uplink 2:250/1.0: echo list file C:\\CORVANE\\NET250.NA does "
        "not exist [missing-file]",
        "forward.dat:2: error: uplink 2:250/2.0: echo list file c:\\corvane is a directory, not "
        "a file [missing-file]"}},
      {"unmapped-drive",
       [](Fixture& f) {
         f.AddUplink("2:250/2.0");
         Put(f.uplinks, UplinkField(2, uplink_record::kEchoList), "D:\\NA\\\x82.NA");
       },
       {"forward.dat:2: error: uplink 2:250/2.0: echo list file D:\\NA\\\xC3\xA9.NA: drive D: "
        "has no directory; set PLUX_DRIVE_D [unmapped-drive]"}},
      {"bad-path",
       [](Fixture& f) { Put(f.uplinks, UplinkField(1, uplink_record::kEchoList), "C:\\A|B.NA"); },
       {"forward.dat:1: error: uplink 2:250/1.0: echo list file C:\\A|B.NA is not a valid DOS "
        "name [bad-path]"}},
      // Echo areas.
      {"empty-echo-name",
       [](Fixture& f) { Put(f.echos, Echo(2, echo_record::kEchoName), ""); },
       {"echos.dat:2: error: area has an empty name [empty-echo-name]"}},
      {"duplicate-echo-name",
       [](Fixture& f) {
         f.AddArea("area.one", 0, 0, {});
         f.AddArea("Area.One", 0, 0, {});
       },
       {"echos.dat:3: error: area area.one: same name as record 1 (letter case ignored) "
        "[duplicate-echo-name]",
        "echos.dat:4: error: area Area.One: same name as record 1 (letter case ignored) "
        "[duplicate-echo-name]"}},
      {"duplicate-echo-name",  // all 81 bytes of a name count; only letter case is ignored
       [](Fixture& f) {
         const std::string name(80, 'N');
         f.AddArea((name + "A").c_str(), 0, 0, {});
         f.AddArea((name + "B").c_str(), 0, 0, {});
         f.AddArea((name + "a").c_str(), 0, 0, {});
       },
       {"echos.dat:5: error: area " + std::string(80, 'N') +
        "a: same name as record 3 (letter case ignored) [duplicate-echo-name]"}},
      {"bad-node-count",
       [](Fixture& f) {
         f.echos.Word(Echo(1, echo_record::kNodeCount), -1);
         f.echos.Word(Echo(2, echo_record::kNodeCount), 101);
         f.AddArea("AREA.FULL", 0, 0, {});
         f.echos.Word(Echo(3, echo_record::kNodeCount), 100);  // all slots, none set
       },
       {"echos.dat:1: error: area AREA.ONE: node count -1 is outside 0 to 100 [bad-node-count]",
        "echos.dat:2: error: area AREA.TWO: node count 101 is outside 0 to 100 "
        "[bad-node-count]"}},
      {"bad-group",  // and a link's flags past Z
       [](Fixture& f) {
         f.echos.Byte(Echo(1, echo_record::kGroup), 190);  // the last with a letter
         f.echos.Byte(Echo(2, echo_record::kGroup), 191);
         f.uplinks.Byte(UplinkField(1, uplink_record::kGroup), 255);
         f.AddLink("2:250/3.0", 0x3FFFFFF);  // A to Z
         f.AddLink("2:250/4.0", 0x4000000);
       },
       {"echos.dat:1: warning: area AREA.ONE: node 2:250/1.0 has no access to the area's group "
        "\xC2\xA0 (links.dat record 1) [group-not-granted]",
        "echos.dat:1: warning: area AREA.ONE: node 2:250/2.0 has no access to the area's group "
        "\xC2\xA0 (links.dat record 2) [group-not-granted]",
        "echos.dat:2: error: area AREA.TWO: group byte 191 has no group letter [bad-group]",
        "links.dat:4: error: link 2:250/4.0: group flags beyond Z (bits 26 to 31) have no group "
        "letter [bad-group]",
        "forward.dat:1: error: uplink 2:250/1.0: group byte 255 has no group letter "
        "[bad-group]"}},
      {"bad-conference",
       [](Fixture& f) {
         f.echos.Word(Echo(1, echo_record::kConference), -1);
         f.echos.Word(Echo(2, echo_record::kConference), 10000);
         f.AddArea("AREA.THREE", 9999, 0, {});
       },
       {"echos.dat:1: error: area AREA.ONE: conference number -1 is outside 0 to 9999 "
        "[bad-conference]",
        "echos.dat:2: error: area AREA.TWO: conference number 10000 is outside 0 to 9999 "
        "[bad-conference]",
        "echos.dat:3: error: area AREA.THREE: conference 9999 has no name in MWORK\\MCONF.DAT "
        "[unknown-conference]"}},
      {"unknown-conference",  // conference 0 is no conference, and has no name
       [](Fixture& f) {
         f.echos.Word(Echo(1, echo_record::kConference), 0);
         f.echos.Word(Echo(2, echo_record::kConference), 3);
       },
       {"echos.dat:2: error: area AREA.TWO: conference 3 has no name in MWORK\\MCONF.DAT "
        "[unknown-conference]"}},
      {"unknown-node",  // an empty slot is no node
       [](Fixture& f) {
         f.echos.Word(Echo(1, echo_record::kNodeCount), 4);
         f.echos.Address(Echo(1, echo_record::NodeSlot(3)), "2:250/999.0");
       },
       {"echos.dat:1: error: area AREA.ONE: node 2:250/999.0 has no record in links.dat "
        "[unknown-node]"}},
      {"unknown-node",  // texts as the PC shows them, control bytes included
       [](Fixture& f) {
         Put(f.echos, Echo(2, echo_record::kEchoName), "\x1B[2J\x82\x07");
         f.echos.Address(Echo(2, echo_record::NodeSlot(0)), "-1:0/0.0");
       },
       {"echos.dat:2: warning: area \xE2\x86\x90[2J\xC3\xA9\xE2\x80\xA2: its name has a byte "
        "outside printable ASCII, which an echomail tag cannot carry [bad-echo-tag]",
        "echos.dat:2: warning: area \xE2\x86\x90[2J\xC3\xA9\xE2\x80\xA2: node -1:0/0.0 is no "
        "FidoNet address (zone from 1, no negative word) [unwritable-address]",
        "echos.dat:2: error: area \xE2\x86\x90[2J\xC3\xA9\xE2\x80\xA2: node -1:0/0.0 has no "
        "record in links.dat [unknown-node]"}},
      {"unknown-uplink",
       [](Fixture& f) { f.AddUplink("2:250/998.0"); },
       {"forward.dat:2: error: uplink 2:250/998.0 has no record in links.dat "
        "[unknown-uplink]"}},
      // Links and uplinks.
      {"duplicate-link",
       [](Fixture& f) { f.AddLink("2:250/1.0", 0x3); },
       {"links.dat:3: error: link 2:250/1.0 is given before in record 1 [duplicate-link]"}},
      {"duplicate-uplink",
       [](Fixture& f) {
         f.AddUplink("2:250/2.0");
         f.AddUplink("2:250/1.0");
       },
       {"forward.dat:3: error: uplink 2:250/1.0 is given before in record 1 "
        "[duplicate-uplink]"}},
      {"bad-archive-type",
       [](Fixture& f) {
         f.links.Byte(LinkField(1, link_record::kArchiveType), 4);  // PAK
         f.links.Byte(LinkField(2, link_record::kArchiveType), 5);
       },
       {"links.dat:2: error: link 2:250/2.0: archive type 5 is outside its table (0 to 4) "
        "[bad-archive-type]"}},
      {"bad-routing-flag",
       [](Fixture& f) {
         f.links.Byte(LinkField(1, link_record::kRoutingFlag), 3);  // Crash
         f.links.Byte(LinkField(2, link_record::kRoutingFlag), 4);
       },
       {"links.dat:2: error: link 2:250/2.0: routing flag 4 is outside its table (0 to 3) "
        "[bad-routing-flag]"}},
      // Warnings.
      {"unset-main-address",
       [](Fixture& f) {
         f.system.Address(kMainAddress, "0:0/0.0");
         f.uplinks.Address(UplinkField(1, uplink_record::kOriginAddress), "2:250/124.0");
         f.echos.Address(Echo(1, echo_record::kSeenBy), "2:250/124.0");
         f.echos.Address(Echo(2, echo_record::kSeenBy), "2:250/124.0");
       },
       {"corvane.dat:1: warning: main address is unset (0:0/0.0) [unset-main-address]"}},
      {"aka-is-main",
       [](Fixture& f) { f.system.Address(Aka(1), "2:250/123.0"); },
       {"corvane.dat:1: warning: AKA 2 (2:250/123.0) is the main address [aka-is-main]"}},
      {"duplicate-aka",
       [](Fixture& f) {
         f.system.Address(Aka(2), "2:250/124.0");
         f.system.Address(Aka(24), "2:250/124.0");
       },
       {"corvane.dat:1: warning: AKA 3 (2:250/124.0) is given before as AKA 1 [duplicate-aka]",
        "corvane.dat:1: warning: AKA 25 (2:250/124.0) is given before as AKA 1 "
        "[duplicate-aka]"}},
      {"duplicate-node",  // once for a node however often it is listed, and only as that
       [](Fixture& f) {
         f.echos.Word(Echo(1, echo_record::kNodeCount), 6);
         for (size_t slot : {2, 3, 5}) {
           f.echos.Address(Echo(1, echo_record::NodeSlot(slot)), "2:250/1.0");
         }
         f.echos.Address(Echo(1, echo_record::NodeSlot(4)), "2:250/2.0");
       },
       {"echos.dat:1: warning: area AREA.ONE: node 2:250/1.0 is listed more than once "
        "[duplicate-node]",
        "echos.dat:1: warning: area AREA.ONE: node 2:250/2.0 is listed more than once "
        "[duplicate-node]"}},
      {"duplicate-node",  // also when it is the area's only node
       [](Fixture& f) {
         f.AddArea("AREA.ONLY", 1, 0, {"2:250/1.0", "2:250/1.0"});
       },
       {"echos.dat:3: warning: area AREA.ONLY: node 2:250/1.0 is listed more than once "
        "[duplicate-node]"}},
      {"duplicate-link",  // addresses that differ only in a word's sign are two
       [](Fixture& f) {
         f.links = ConfigBytes();
         for (const char* address :
              {"2:1/0.0", "2:1/-32768.0", "-2:1/0.0", "2:-1/0.0", "2:1/0.-32768", "2:1/0.32767"}) {
           f.AddLink(address, 0x3);
         }
         f.echos = ConfigBytes();
         f.AddArea("AREA.SIGNS", 1, 0, {"2:1/0.0", "2:1/-32768.0", "2:1/0.-32768"});
         f.uplinks = ConfigBytes();
         f.AddUplink("2:1/0.32767");
       },
       {"echos.dat:1: warning: area AREA.SIGNS: node 2:1/-32768.0 is no FidoNet address (zone "
        "from 1, no negative word) [unwritable-address]",
        "echos.dat:1: warning: area AREA.SIGNS: node 2:1/0.-32768 is no FidoNet address (zone "
        "from 1, no negative word) [unwritable-address]",
        "links.dat:2: warning: link 2:1/-32768.0 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]",
        "links.dat:3: warning: link -2:1/0.0 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]",
        "links.dat:4: warning: link 2:-1/0.0 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]",
        "links.dat:5: warning: link 2:1/0.-32768 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]",
        "links.dat:6: warning: link 2:1/0.32767 is a point of a net host (node 0), which Husky's "
        "parser refuses [unwritable-address]",
        "forward.dat:1: warning: uplink 2:1/0.32767 is a point of a net host (node 0), which "
        "Husky's parser refuses [unwritable-address]"}},
      {"group-not-granted",
       [](Fixture& f) {
         Put(f.links, LinkField(2, link_record::kGroupFlags), FlagBytes(0x1));
         f.AddArea("AREA.Z", 1, 25, {"2:250/1.0"});
         f.AddLink("2:250/3.0", 0x2000000);  // Z
         f.AddArea("AREA.Z2", 1, 25, {"2:250/3.0"});
       },
       {"echos.dat:2: warning: area AREA.TWO: node 2:250/2.0 has no access to the area's group B "
        "(links.dat record 2) [group-not-granted]",
        "echos.dat:3: warning: area AREA.Z: node 2:250/1.0 has no access to the area's group Z "
        "(links.dat record 1) [group-not-granted]"}},
      {"foreign-origin",
       [](Fixture& f) {
         f.links.Address(LinkField(1, link_record::kOriginAddress), "2:250/555.0");
         f.uplinks.Address(UplinkField(1, uplink_record::kOriginAddress), "0:0/0.0");
       },
       {"links.dat:1: warning: link 2:250/1.0: origin address 2:250/555.0 is neither the main "
        "address nor an AKA [foreign-origin]",
        "forward.dat:1: warning: uplink 2:250/1.0: origin address 0:0/0.0 is neither the main "
        "address nor an AKA [foreign-origin]"}},
      {"own-address",  // where a peer's address belongs; each said once
       [](Fixture& f) {
         f.AddArea("AREA.OWN", 1, 0, {"2:250/124.0", "2:250/1.0", "2:250/124.0"});
         f.AddLink("2:250/123.0", 0x1);
         f.AddUplink("2:250/124.0");
       },
       {"echos.dat:3: warning: area AREA.OWN: node 2:250/124.0 is an address of this system (the "
        "main address or an AKA) [own-address]",
        "echos.dat:3: error: area AREA.OWN: node 2:250/124.0 has no record in links.dat "
        "[unknown-node]",
        "echos.dat:3: warning: area AREA.OWN: node 2:250/124.0 is listed more than once "
        "[duplicate-node]",
        "links.dat:3: warning: link 2:250/123.0 is an address of this system (the main address or "
        "an AKA) [own-address]",
        "forward.dat:2: error: uplink 2:250/124.0 has no record in links.dat [unknown-uplink]",
        "forward.dat:2: warning: uplink 2:250/124.0 is an address of this system (the main "
        "address or an AKA) [own-address]"}},
      {"foreign-seen-by",  // an AKA serves; the unset main address is none of ours
       [](Fixture& f) {
         f.echos.Address(Echo(1, echo_record::kSeenBy), "2:250/124.0");
         f.echos.Address(Echo(2, echo_record::kSeenBy), "2:250/555.0");
         f.AddArea("AREA.UNSET", 1, 0, {});
         f.echos.Address(Echo(3, echo_record::kSeenBy), "0:0/0.0");
       },
       {"echos.dat:2: warning: area AREA.TWO: SeenBy address 2:250/555.0 is neither the main "
        "address nor an AKA [foreign-seen-by]",
        "echos.dat:3: warning: area AREA.UNSET: SeenBy address 0:0/0.0 is neither the main "
        "address nor an AKA [foreign-seen-by]"}},
      // What the exports' readers cannot take.
      {"unwritable-address",  // zone 0 and a negative word, wherever a peer or we are named
       [](Fixture& f) {
         f.system.Address(Aka(1), "0:250/125.0");
         f.echos.Word(Echo(1, echo_record::kNodeCount), 3);
         f.echos.Address(Echo(1, echo_record::NodeSlot(2)), "2:250/-1.0");
         f.AddLink("2:-32768/1.0", 0x1);
         f.AddUplink("0:1/1.0");
       },
       {"corvane.dat:1: warning: AKA 2 (0:250/125.0) is no FidoNet address (zone from 1, no "
        "negative word) [unwritable-address]",
        "echos.dat:1: warning: area AREA.ONE: node 2:250/-1.0 is no FidoNet address (zone from "
        "1, no negative word) [unwritable-address]",
        "echos.dat:1: error: area AREA.ONE: node 2:250/-1.0 has no record in links.dat "
        "[unknown-node]",
        "links.dat:3: warning: link 2:-32768/1.0 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]",
        "forward.dat:2: error: uplink 0:1/1.0 has no record in links.dat [unknown-uplink]",
        "forward.dat:2: warning: uplink 0:1/1.0 is no FidoNet address (zone from 1, no negative "
        "word) [unwritable-address]"}},
      {"unwritable-address",  // what Husky's parser refuses: net 0, a point of a net host
       [](Fixture& f) {
         f.AddLink("2:0/7.0", 0x1);
         f.AddArea("AREA.HUSKY", 1, 0, {"2:0/7.0", "2:250/0.1"});
       },
       {"echos.dat:3: warning: area AREA.HUSKY: node 2:0/7.0 is in net 0, which Husky's parser "
        "refuses [unwritable-address]",
        "echos.dat:3: warning: area AREA.HUSKY: node 2:250/0.1 is a point of a net host (node "
        "0), which Husky's parser refuses [unwritable-address]",
        "echos.dat:3: error: area AREA.HUSKY: node 2:250/0.1 has no record in links.dat "
        "[unknown-node]",
        "links.dat:3: warning: link 2:0/7.0 is in net 0, which Husky's parser refuses "
        "[unwritable-address]"}},
      {"unwritable-address",  // the main address too
       [](Fixture& f) {
         f.system.Address(kMainAddress, "2:0/-5.0");
         for (size_t area : {1, 2})
           f.echos.Address(Echo(area, echo_record::kSeenBy), "2:250/124.0");
         f.uplinks.Address(UplinkField(1, uplink_record::kOriginAddress), "2:250/124.0");
       },
       {"corvane.dat:1: warning: main address 2:0/-5.0 is no FidoNet address (zone from 1, no "
        "negative word) [unwritable-address]"}},
      {"bad-echo-tag",
       [](Fixture& f) {
         Put(f.echos, Echo(1, echo_record::kEchoName), "FIDO SYSOP");
         Put(f.echos, Echo(2, echo_record::kEchoName), "CAF\x82");
         f.AddArea("TILDE~OK", 1, 0, {});
       },
       {"echos.dat:1: warning: area FIDO SYSOP: its name has a blank, which an echomail tag "
        "cannot carry [bad-echo-tag]",
        "echos.dat:2: warning: area CAF\xC3\xA9: its name has a byte outside printable ASCII, "
        "which an echomail tag cannot carry [bad-echo-tag]"}},
      {"reserved-echo-tag",  // letter case ignored; DEFAULT_ begins a family, BAD does not
       [](Fixture& f) {
         f.AddArea("bad", 1, 0, {});
         f.AddArea("Default", 1, 0, {});
         f.AddArea("DEFAULT_NEW", 1, 0, {});
         f.AddArea("BADMAIL", 1, 0, {});
         f.AddArea("DEFAULTS", 1, 0, {});
         f.AddArea("NetMail", 1, 0, {});
       },
       {"echos.dat:3: warning: area bad: CrashMail II takes a tag BAD for its area for bad mail "
        "[reserved-echo-tag]",
        "echos.dat:4: warning: area Default: CrashMail II takes a tag DEFAULT for a template for "
        "new areas [reserved-echo-tag]",
        "echos.dat:5: warning: area DEFAULT_NEW: CrashMail II takes a tag DEFAULT_... for a "
        "template for new areas [reserved-echo-tag]",
        "echos.dat:8: warning: area NetMail: CrashMail II takes a tag NETMAIL for the netmail "
        "area the export writes [reserved-echo-tag]"}},
      {"unwritable-password",  // binkd's comma and option dash; 8 bytes fit a packet header
       [](Fixture& f) {
         Put(f.links, LinkField(1, link_record::kPktPassword), "PK,T");
         Put(f.links, LinkField(2, link_record::kPktPassword), "-PKT");
         f.AddLink("2:250/3.0", 0x1);
         Put(f.links, LinkField(3, link_record::kPktPassword), "12345678");
         f.AddLink("2:250/4.0", 0x1);
         Put(f.links, LinkField(4, link_record::kPktPassword), "123456789");
         Put(f.links, LinkField(4, link_record::kAreafixPassword), "-FIX,-");  // no reader's
       },
       {"links.dat:1: warning: link 2:250/1.0: its PKT password has a comma, which binkd reads "
        "as a separator [unwritable-password]",
        "links.dat:2: warning: link 2:250/2.0: its PKT password has a \"-\" first, which binkd "
        "reads as an option [unwritable-password]",
        "links.dat:4: warning: link 2:250/4.0: its PKT password is 9 bytes, more than the 8 of a "
        "packet header that CrashMail II keeps [unwritable-password]"}},
      {"non-ascii-password",  // any password, a link's or an uplink's
       [](Fixture& f) {
         Put(f.links, LinkField(1, link_record::kPktPassword), "P\x81T");
         Put(f.links, LinkField(2, link_record::kAreafixPassword), "FIX\x7F");
         Put(f.uplinks, UplinkField(1, uplink_record::kAreafixPassword), "\xE1UP");
       },
       {"links.dat:1: warning: link 2:250/1.0: its PKT password has a byte outside printable "
        "ASCII, which no export can carry [non-ascii-password]",
        "links.dat:2: warning: link 2:250/2.0: its Areafix password has a byte outside printable "
        "ASCII, which no export can carry [non-ascii-password]",
        "forward.dat:1: warning: uplink 2:250/1.0: its Areafix password has a byte outside "
        "printable ASCII, which no export can carry [non-ascii-password]"}},
      {"control-character",  // shown as the PC shows them
       [](Fixture& f) {
         f.system.Text(kSysopName, "Ann\x1B[2J");
         f.system.Text(kOriginLine, "BBS\x7F");
         Put(f.conferences, conference_record::kName, "Gen\x07");
       },
       {"corvane.dat:1: warning: origin line \"BBS\xE2\x8C\x82\" has a control character, "
        "which no export can write [control-character]",
        "corvane.dat:1: warning: sysop name \"Ann\xE2\x86\x90[2J\" has a control character, "
        "which no export can write [control-character]",
        "MWORK\\MCONF.DAT:1: warning: conference 1's name \"Gen\xE2\x80\xA2\" has a control "
        "character, which no export can write [control-character]"}},
      {"husky-text",  // a control character and what Husky makes of the glyph text both
       [](Fixture& f) { Put(f.conferences, conference_record::kName, "[HOME]\x07"); },
       {"MWORK\\MCONF.DAT:1: warning: conference 1's name \"[HOME]\xE2\x80\xA2\" has a control "
        "character, which no export can write [control-character]",
        "MWORK\\MCONF.DAT:1: warning: conference 1's name \"[HOME]\xE2\x80\xA2\" has a [NAME], "
        "which Husky's programs replace by an environment variable [husky-text]"}},
      {"husky-text",  // each text as Husky's parser takes it: a line's rest, a word, quoted
       [](Fixture& f) {
         f.system.Text(kSysopName, "Ann `id`");
         f.system.Text(kOriginLine, "BBS # 1");
         Put(f.conferences, conference_record::kName, "The \"Best\"");
         f.AddArea("[HOME]", 1, 0, {});
         Put(f.links, LinkField(1, link_record::kPktPassword), "PK ");
         Put(f.uplinks, UplinkField(1, uplink_record::kAreafixPassword), "UP \\");
         f.AddArea("#HASH", 1, 0, {});  // no blank around it: a tag as it is
         f.conferences.Text(conference_record::kSize + conference_record::kName.offset, "Sys]ops");
         f.AddArea("A[B", 2, 0, {});  // its "[" and the name's "]", on one line of the export
       },
       {"corvane.dat:1: warning: origin line \"BBS # 1\" has a \"#\" between blanks, which begins "
        "a comment [husky-text]",
        "corvane.dat:1: warning: sysop name \"Ann `id`\" has a backtick, which Husky's programs "
        "run as a command [husky-text]",
        "MWORK\\MCONF.DAT:1: warning: conference 1's name \"The \"Best\"\" has a quote, which "
        "Husky refuses [husky-text]",
        "echos.dat:3: warning: area [HOME]: its name has a [NAME], which Husky's programs replace "
        "by an environment variable [husky-text]",
        "echos.dat:5: warning: area A[B: its name's \"[\" and its conference's name's \"]\" make "
        "a [NAME], which Husky's programs replace by an environment variable [husky-text]",
        "links.dat:1: warning: link 2:250/1.0: its PKT password has a blank at its start or end, "
        "which Husky strips [husky-text]",
        "forward.dat:1: warning: uplink 2:250/1.0: its Areafix password has a \"\\\" after a "
        "blank at its end, which joins the next line to it [husky-text]"}},
      {"unwritable-path",  // what Husky's parser refuses in a path, as it gets each
       [](Fixture& f) {
         f.drive_c_dir = "c/../c";  // every path on drive C: has it
         Put(f.system, kOutEchoDirectory, "");
         Put(f.system, kBadEchoDirectory, "");
       },
       {"corvane.dat:1: warning: NetMail directory C:\\FD\\MAIL\\ maps to a Linux path with a "
        "\"/../\" or \"/./\", which Husky refuses in a path [unwritable-path]",
        "corvane.dat:1: warning: InEcho directory C:\\FD\\IN maps to a Linux path with a \"/../\" "
        "or \"/./\", which Husky refuses in a path [unwritable-path]",
        "corvane.dat:1: error: OutEcho directory is not set [missing-directory]",
        "corvane.dat:1: error: BadEcho directory is not set [missing-directory]",
        "corvane.dat:1: warning: LogFile filename C:\\CORVANE\\CORVANE.LOG maps to a Linux path "
        "with a \"/../\" or \"/./\", which Husky refuses in a path [unwritable-path]",
        "forward.dat:1: warning: uplink 2:250/1.0: echo list file C:\\CORVANE\\NET250.NA maps to "
        "a Linux path with a \"/../\" or \"/./\", which Husky refuses in a path "
        "[unwritable-path]"}},
      {"unwritable-path",  // a name Linux takes, but no text (lengths: a test of their own)
       [](Fixture& f) {
         f.directories.insert("c/CORVANE/\x82");
         Put(f.system, kInEchoDirectory, "C:\\CORVANE\\\x82\\");
         Put(f.system, kEchoListFileName, "C:\\CORVANE\\\x82\\ECHO.LST");  // not exported
         f.lists.insert("c/CORVANE/\x82/L.NA");
         Put(f.uplinks, UplinkField(1, uplink_record::kEchoList), "C:\\CORVANE\\\x82\\L.NA");
       },
       {"corvane.dat:1: warning: InEcho directory C:\\CORVANE\\\xC3\xA9\\ maps to a Linux path "
        "that is not UTF-8 text without controls [unwritable-path]",
        "forward.dat:1: warning: uplink 2:250/1.0: echo list file C:\\CORVANE\\\xC3\xA9\\L.NA maps "
        "to a Linux path that is not UTF-8 text without controls [unwritable-path]"}},
      {"no-areafix-password",
       [](Fixture& f) { Put(f.links, LinkField(1, link_record::kAreafixPassword), ""); },
       {"links.dat:1: warning: link 2:250/1.0 has no Areafix password [no-areafix-password]"}},
      {"no-pkt-password",  // blanks are no password either
       [](Fixture& f) {
         Put(f.links, LinkField(2, link_record::kPktPassword), std::string("   \0XY", 6));
       },
       {"links.dat:2: warning: link 2:250/2.0 has no PKT password [no-pkt-password]"}},
  };
  return cases;
}

TEST(ConfigCheckTest, EachCheckFindsWhatItLooksFor) {
  // A failed expectation does not stop the loop, so one run shows all rows that differ. Several
  // rows share a check name, so the printed name may need the compared lines to tell them apart.
  for (const Case& c : Cases()) {
    Fixture fixture;
    c.change(fixture);
    EXPECT_EQ(CheckLines(fixture), c.lines) << c.check;
  }
}

// CrashMail II keeps 79 bytes of an area's path and of an echo list file, 99
// of the other paths: each measured as the export writes it, absolute.
TEST(ConfigCheckTest, PathsLongerThanCrashMailKeepsAreFound) {
  using namespace system_record;
  TestDir dir;
  const std::string drive = std::filesystem::canonical(dir.path()).string() + "/c/";
  // A directory whose absolute path is `length` bytes, no slash after it.
  const auto named = [&](size_t length) { return std::string(length - drive.size(), 'D'); };
  if (named(80).size() + 4 > system_record::kNetMailDirectory.length) {
    GTEST_SKIP() << "the temporary directory " << drive << " is too long for these paths";
  }
  Fixture f;
  const std::string at_79 = named(79);
  const std::string at_80 = named(80);
  for (const std::string& name : {at_79, at_80}) f.directories.insert("c/" + name);
  Put(f.system, kNetMailDirectory, "C:\\" + at_79 + "\\");
  Put(f.system, kBadEchoDirectory, "C:\\" + at_80);
  Put(f.system, kInEchoDirectory, "C:\\" + at_80 + "\\");  // 99 kept
  f.lists.insert("c/" + at_79 + "/N.A");                   // 79 + 4 bytes
  Put(f.uplinks, UplinkField(1, uplink_record::kEchoList), "C:\\" + at_79 + "\\N.A");
  EXPECT_EQ(CheckLines(f, SystemIo(), dir),
            (std::vector<std::string>{
                "corvane.dat:1: warning: BadEcho directory C:\\" + at_80 +
                    " maps to a Linux path of 80 bytes, more than the 79 that CrashMail II keeps "
                    "[unwritable-path]",
                "forward.dat:1: warning: uplink 2:250/1.0: echo list file C:\\" + at_79 +
                    "\\N.A maps to a Linux path of 83 bytes, more than the 79 that CrashMail II "
                    "keeps [unwritable-path]"}));
}

// Reads of one file fail from a byte position on, as from a bad sector.
class FailingFromIo : public Io {
 public:
  // `from` is the first byte that cannot be read; a read that ends exactly there still succeeds.
  FailingFromIo(std::string file_name, off_t from)
      : file_name_(std::move(file_name)), from_(from) {}
  int Open(const std::string& path, int flags, mode_t mode) override {
    const int fd = SystemIo().Open(path, flags, mode);
    // The slash makes the whole last component match, not just its ending. One descriptor is
    // remembered, so if the file were opened twice at once, only the later one would fail.
    if (fd >= 0 && path.ends_with("/" + file_name_)) failing_fd_ = fd;
    return fd;
  }
  ssize_t Read(int fd, void* buffer, size_t size) override {
    return SystemIo().Read(fd, buffer, size);
  }
  ssize_t Pread(int fd, void* buffer, size_t size, off_t offset) override {
    // Judged by the size asked for, not by what the file holds. With from = 65536, a read of 65536
    // bytes at 0 succeeds and one at 65536 fails; a larger read at 0 would fail outright. Errors
    // are returned as a negated errno value.
    if (fd == failing_fd_ && offset + static_cast<off_t>(size) > from_) return -EIO;
    return SystemIo().Pread(fd, buffer, size, offset);
  }
  ssize_t Write(int fd, const void* buffer, size_t size) override {
    return SystemIo().Write(fd, buffer, size);
  }
  int Close(int fd) override {
    // The system reuses descriptor numbers. Without this reset, a file opened later could get the
    // same number and fail in place of links.dat.
    if (fd == failing_fd_) failing_fd_ = -1;
    return SystemIo().Close(fd);
  }

 private:
  std::string file_name_;
  off_t from_;
  // No open file has descriptor -1, so until the named file is opened no read fails.
  int failing_fd_ = -1;
};

TEST(ConfigCheckTest, AFileThatFailsPartWayIsAFindingAndTheCheckGoesOn) {
  // links.dat reads as far as its first 64 KiB, 1024 records; forward.dat,
  // later, cannot be read at all; an earlier file has a finding of its own.
  Fixture fixture;
  for (int i = 0; i < 1100; ++i) {
    fixture.AddLink(("3:1/" + std::to_string(i + 1) + ".0").c_str(), 0x3);
  }
  fixture.echos.Address(Echo(1, echo_record::NodeSlot(0)), "9:9/9.0");  // no such link
  fixture.as_directory.insert("forward.dat");
  fixture.system.Address(system_record::kMainAddress, "0:0/0.0");
  for (size_t area : {1, 2}) fixture.echos.Address(Echo(area, echo_record::kSeenBy), "2:250/124.0");
  FailingFromIo io("links.dat", 64 * 1024);
  EXPECT_EQ(CheckLines(fixture, io),
            (std::vector<std::string>{
                "corvane.dat:1: warning: main address is unset (0:0/0.0) [unset-main-address]",
                // Every check reads links.dat as the index of links read it;
                // the areas' nodes are not judged against an index with a gap.
                "links.dat:1025: error: cannot be read from this record on: Input/output error "
                "[unreadable-file]",
                "forward.dat:0: error: cannot be read: not a regular file [unreadable-file]",
            }));
}

TEST(ConfigCheckTest, EveryCheckHasACase) {
  // The views point into the strings of the static table, which outlive this set. That holds
  // because the loop takes each row by reference; a copied row would leave them dangling.
  std::set<std::string_view> covered;
  for (const Case& c : Cases()) {
    for (const std::string& line : c.lines) {
      // A line for some other check does not count for the row. That the lines are really given is
      // proved by EachCheckFindsWhatItLooksFor.
      if (line.ends_with("[" + c.check + "]")) covered.insert(c.check);
    }
  }
  for (const CheckInfo& info : kChecks) {
    EXPECT_TRUE(covered.contains(info.name)) << info.name << " has no case that finds it";
  }
}

// What an export notes, one note a line: "; file:record: text" (or "# ...",
// and without the record for a whole file).
struct ExportNote {
  std::string file;
  uint64_t record = 0;
  std::string text;
};

std::vector<ExportNote> ExportNotes(ExportFormat format, const DosFileSystem& files,
                                    const std::string& directory) {
  auto sink = std::make_unique<StringSink>();
  const StringSink& text = *sink;
  OutputFile output(std::move(sink));
  try {
    ExportConfiguration(format, output, files, ExportSource{"plux test", directory}, false);
    output.Close();
  } catch (const FatalError&) {
    output.CloseQuietly();  // a file the export cannot read: the notes so far
  }
  std::vector<ExportNote> notes;
  std::istringstream lines(text.bytes());
  for (std::string line; std::getline(lines, line);) {
    if (line.size() < 2 || (line[0] != '#' && line[0] != ';') || line[1] != ' ') continue;
    const size_t colon = line.find(": ", 2);
    if (colon == std::string::npos) continue;
    std::string place = line.substr(2, colon - 2);
    ExportNote note;
    if (const size_t at = place.rfind(':'); at != std::string::npos) {
      const std::string digits = place.substr(at + 1);
      if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
      note.record = std::stoull(digits);
      place.resize(at);
    }
    const bool configuration_file = place == "corvane.dat" || place == "echos.dat" ||
                                    place == "links.dat" || place == "forward.dat" ||
                                    place.ends_with("MCONF.DAT");
    if (!configuration_file) continue;
    note.file = std::move(place);
    note.text = line.substr(colon + 2);
    notes.push_back(std::move(note));
  }
  return notes;
}

// What each kind of note says of the configuration: the checks that find the
// same fault (one of them at the note's file and record, or anywhere), or
// none where the note is the format's own matter (a value the format has no
// place for, or keeps in part and says so), which the report and the
// processor are fine with. A note of a kind not listed fails the test, so
// that a new note is either found by the check or said here to need no
// finding.
struct NoteKind {
  std::string_view says;  // a part of the note's text
  std::vector<std::string_view> checks;
  bool anywhere = false;  // the finding may be of another record
  // Judged against the system's own addresses, which the check leaves out
  // when corvane.dat cannot be read (as it leaves out every check of the
  // settings themselves).
  bool needs_settings = false;
};

const std::vector<NoteKind>& NoteKinds() {
  static const std::vector<NoteKind> kinds = {
      // Files.
      {"does not exist", {"missing-file", "missing-directory"}},
      {"is a directory, not a file", {"missing-file"}},
      {"ends in a partial record", {"partial-record"}},
      {"cannot be read", {"unreadable-file"}},
      // Addresses.
      {"is no FidoNet address", {"unwritable-address"}},
      {"which Husky's parser refuses", {"unwritable-address"}},
      {"main address is unset", {"unset-main-address"}},
      {"no address of this system can be written",
       {"unset-main-address", "unwritable-address"},
       true,
       true},
      {"is given before; written once", {"duplicate-aka", "aka-is-main"}},
      {"is given before in record", {"duplicate-link", "duplicate-uplink"}},
      {"has no record in links.dat", {"unknown-node", "unknown-uplink"}},
      // Husky's reasons in one: no link record, one it cannot take, or ours.
      {"has no Link", {"unknown-node", "unknown-uplink", "unwritable-address", "own-address"}},
      {"is an address of this system; no", {"own-address"}},
      {"main address cannot be written", {"unset-main-address", "unwritable-address"}},
      {"is listed more than once", {"duplicate-node"}},
      {"SeenBy address", {"foreign-seen-by"}, false, true},
      {"is no address of this system; no PKTFROM", {"foreign-origin"}, false, true},
      {"is no address of this system, which OurAka must be", {"foreign-origin"}, false, true},
      // Echo areas.
      {"area has an empty name", {"empty-echo-name"}},
      {"an echomail tag cannot carry", {"bad-echo-tag"}},
      {" takes a tag ", {"reserved-echo-tag"}},
      {"same name as record", {"duplicate-echo-name"}},
      {"is none of CrashMail's groups A to Z", {}},  // the processor's go on past Z
      {"group byte", {"bad-group"}},
      {"group flags beyond Z", {"bad-group"}},
      // Links.
      {"archive type", {"bad-archive-type"}},
      {"routing flag", {"bad-routing-flag"}},
      {"password has a character outside printable ASCII", {"non-ascii-password"}},
      {"PKT password has a comma", {"unwritable-password"}},
      {"PKT password has a \"-\" first", {"unwritable-password"}},
      {"PKT password is longer than", {"unwritable-password"}},
      // Paths.
      {"which has no directory; set PLUX_DRIVE_", {"unmapped-drive"}},
      {"begins at the root of no drive", {"unmapped-drive"}},
      {"is not a valid DOS name", {"bad-path"}},
      {"maps to a Linux path", {"unwritable-path"}},
      {"which Husky refuses in a path", {"unwritable-path"}},
      {"is a directory, not a file", {"missing-file"}},
      {"directory is not set", {"missing-directory"}},
      // Texts.
      {"has a control character", {"control-character"}, true},
      {"which Husky's programs run as a command", {"husky-text"}, true},
      {"which Husky's programs replace by an environment variable", {"husky-text"}, true},
      {"which begins a comment", {"husky-text"}, true},
      {"which joins the next line to it", {"husky-text"}, true},
      {"which Husky strips", {"husky-text"}, true},
      {"which Husky drops", {"husky-text"}, true},
      {"a quote, which Husky refuses", {"husky-text"}, true},
      {"which ends the word Husky reads", {"husky-text"}, true},
      // The formats' own matters.
      {"echo list file is not set", {}},    // an uplink without a list
      {"LogFile filename is not set", {}},  // the processor logs nowhere
      {"has no CrashMail keyword", {}},     // origin lines, the echo list
      {"has no fidoconfig keyword", {}},
      {"has no EchoArea option", {}},
      {"(see above)", {}},     // the note before says why
      {"AccessGrp adds", {}},  // Husky's groups, made from the areas a link is in
      {"without AccessGrp Husky gives it every group", {}},

      {"has no place in AREAS.BBS", {}},                // an area's origin line
      {"is not its link's", {}},                        // CrashMail has one origin a node
      {"the name of an area of the Path section", {}},  // the export names that area
      {"sysop name is empty", {}},
      {"CrashMail gives it in messages", {}},  // the whole name is written
      {" keeps; the ", {}},                    // the part a reader keeps is written
      {"which ends the origin here", {}},
      {"would make the first line a comment", {}},
      {"is the NetMail directory", {}},              // CrashMail's own rule
      {"origin line and sysop name are empty", {}},  // binkd's sysname, from either
      {"the boss node of the main address", {}},     // where other netmail goes
      {"is its net's host: no ROUTE", {}},
      {"the statistics and duplicate files beside it", {}},  // the log's directory is long
  };
  return kinds;
}

// Each note of each export on the configuration that `files` reaches, held
// against the check's findings there.
void ExpectEveryNoteFound(const DosFileSystem& files, const std::string& directory,
                          const std::string& context) {
  std::multimap<std::pair<std::string, uint64_t>, std::string> findings;
  std::set<std::string> found_anywhere;
  CheckConfiguration(files, [&](const Finding& finding) {
    findings.emplace(std::pair(std::string(finding.file), finding.record),
                     std::string(finding.check_name()));
    found_anywhere.insert(std::string(finding.check_name()));
  });
  const bool no_settings = [&] {
    const auto [begin, end] = findings.equal_range({std::string(kSystemFileName), 0});
    for (auto it = begin; it != end; ++it) {
      if (it->second == "missing-file" || it->second == "unreadable-file") return true;
    }
    return false;
  }();
  for (const ExportFormatInfo& format : kExportFormats) {
    for (const ExportNote& note : ExportNotes(format.format, files, directory)) {
      const std::string where = context + ", --export=" + std::string(format.name) + ": " +
                                note.file + ":" + std::to_string(note.record) + ": " + note.text;
      const auto kind = std::find_if(
          NoteKinds().begin(), NoteKinds().end(),
          [&](const NoteKind& k) { return note.text.find(k.says) != std::string::npos; });
      if (kind == NoteKinds().end()) {
        ADD_FAILURE() << where << ": a note of no known kind";
        continue;
      }
      if (kind->checks.empty()) continue;
      // Read as empty settings: what the check left out with the file.
      if (no_settings && (kind->needs_settings || note.file == kSystemFileName)) continue;
      bool found = false;
      for (const std::string_view check : kind->checks) {
        if (kind->anywhere) {
          found = found || found_anywhere.contains(std::string(check));
          continue;
        }
        const auto [begin, end] = findings.equal_range({note.file, note.record});
        for (auto it = begin; it != end; ++it) found = found || it->second == check;
      }
      EXPECT_TRUE(found) << where << ": no finding of " << kind->checks.front();
    }
  }
}

// Every fault an export notes is a finding of the check: on every fixture of
// the table above and on the sample.
TEST(ConfigCheckTest, EveryFaultAnExportNotesIsAFinding) {
  for (const Case& c : Cases()) {
    Fixture fixture;
    c.change(fixture);
    TestDir dir;
    fixture.WriteTo(dir.path());
    DosFileSystem::DriveRoots drives;
    if (fixture.drive_c) drives['C' - 'A'] = (dir / fixture.drive_c_dir).string();
    ExpectEveryNoteFound(DosFileSystem(dir.path().string(), drives),
                         std::filesystem::canonical(dir.path()).string(), c.check);
  }
  for (unsigned seed = 1; seed <= 40; ++seed) {
    TestDir dir;
    testing::WriteHostileConfig(seed, dir.path());
    std::filesystem::create_directories(dir / "c");
    DosFileSystem::DriveRoots drives;
    drives['C' - 'A'] = (dir / "c").string();
    ExpectEveryNoteFound(DosFileSystem(dir.path().string(), drives),
                         std::filesystem::canonical(dir.path()).string(),
                         "hostile seed " + std::to_string(seed));
  }
  TestDir sample;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample",
                        sample.path(), std::filesystem::copy_options::recursive);
  ExpectEveryNoteFound(DosFileSystem(sample.path().string(), {}),
                       std::filesystem::canonical(sample.path()).string(), "the sample");
}

// The manual page's CHECKS section names every check once, as ".B name"
// after ".TP", and no other.
TEST(ConfigCheckTest, ManualPageListsEveryCheck) {
  std::istringstream page(
      testing::ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "doc" / "plux.1"));
  // A multiset, so that a check listed twice on the page makes the comparison fail. Being sorted,
  // it leaves the order on the page free.
  std::multiset<std::string> listed;
  bool in_checks = false;
  std::string previous;
  // `previous` is updated in the loop header so that `continue` cannot skip it; otherwise the
  // ".TP" line, itself skipped, would not be remembered for the ".B" line after it.
  for (std::string line; std::getline(page, line); previous = line) {
    // Every section heading sets this anew, so the next one after CHECKS turns it off.
    if (line.starts_with(".SH ")) in_checks = line == ".SH CHECKS";
    if (!in_checks || previous != ".TP" || !line.starts_with(".B ")) continue;
    std::string name;
    // Starts behind ".B ". Only the backslash is dropped; the hyphen is added on the next pass, so
    // "missing\-file" becomes "missing-file".
    for (size_t i = 3; i < line.size(); ++i) {
      if (line.compare(i, 2, "\\-") == 0) continue;  // roff writes a hyphen as "\-"
      name += line[i];
    }
    listed.insert(name);
  }
  std::multiset<std::string> names;
  for (const CheckInfo& info : kChecks) names.insert(std::string(info.name));
  EXPECT_EQ(listed, names);
}

TEST(ConfigCheckTest, FindingLineAndSummary) {
  const Finding finding{"echos.dat", 12, Check::kUnknownNode, "area X: node 1:2/3.4 has none"};
  // Text already in the string must be kept, as the line is appended. The word "error" and the
  // name in brackets follow from the check value, since the finding itself carries neither.
  std::string line = "before\n";
  AppendFindingLine(finding, line);
  EXPECT_EQ(line, "before\nechos.dat:12: error: area X: node 1:2/3.4 has none [unknown-node]\n");

  // The sums 0, 1 and 2 cover both word forms: only 1 takes the singular.
  FindingCounts counts;
  EXPECT_EQ(counts.Summary(), "0 errors, 0 warnings");
  counts.Add(finding);
  counts.Add(Finding{"links.dat", 1, Check::kNoPktPassword, ""});
  EXPECT_EQ(counts.Summary(), "1 error, 1 warning");
  // The same finding again counts again; the totals do not drop repeats.
  counts.Add(finding);
  counts.Add(Finding{"links.dat", 2, Check::kNoPktPassword, ""});
  EXPECT_EQ(counts.Summary(), "2 errors, 2 warnings");
}

}  // namespace
}  // namespace plux
