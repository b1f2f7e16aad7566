#include "export/crashmail_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "platform/dos_names.h"
#include "platform/shown_text.h"
#include "support/config_builder.h"
#include "support/export_capture.h"
#include "support/export_records.h"
#include "support/record_file.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::AreaBytes;
using testing::AreaValues;
using testing::ConfigBytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using testing::ExportCapture;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using testing::LinkBytes;
using testing::LinkValues;
using ::testing::Not;
using testing::UplinkBytes;

const ExportSource kSource{"plux 1.0.0", "/srv/fido"};

DosFileSystem Files() {
  DosFileSystem::DriveRoots drives;
  // Drives are indexed from A as 0, so C is entry 2. No other drive gets a directory, which is
  // what makes a path on D: fail in the test of unmapped paths.
  drives['C' - 'A'] = "/srv/dos/c";
  return DosFileSystem(".", drives);
}

ConfigBytes SystemBytes() {
  using namespace system_record;
  ConfigBytes bytes(kBytesRead);
  bytes.Text(kSysopName, "Ann J\x94rgensen")
      .Address(kMainAddress, "2:250/123.0")
      .Address(Aka(0), "21:1/100.0")
      .Text(kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
      .Text(kInEchoDirectory, "C:\\FD\\INBOUND\\")
      .Text(kOutEchoDirectory, "OUT\\")
      .Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
      .Text(kBadEchoDirectory, "C:\\CORVANE\\BAD\\")
      .Text(Archiver(0), "PKZIP -ex -m")
      .Text(Archiver(1), "PKUNZIP -o");
  return bytes;
}

// `text` in `field`, the rest of the field NUL.
void SetText(ConfigBytes& bytes, Field field, const std::string& text) {
  bytes.Text(field, text + std::string(field.length - text.size(), '\0'));
}

// The configuration written from the passes and the walk, in their order.
// The names of the DOS drives and the directory the configuration is read in
// are `files` and `source`'s.
struct Prefs {
  ExportCapture capture;
  DosFileSystem files;
  ExportSource source;
  ConferenceNames names;
  CrashMailExport crashmail{capture.writer(), files, source};

  Prefs(const ConfigBytes& system, const std::vector<LinkValues>& link_values,
        const std::vector<ConfigBytes>& uplinks, const std::vector<AreaValues>& area_values,
        DosFileSystem dos = Files(), ExportSource where = kSource)
      : files(std::move(dos)), source(where) {
    std::vector<ConfigBytes> links;
    for (const LinkValues& link : link_values) links.push_back(LinkBytes(link));
    std::vector<ConfigBytes> areas;
    for (const AreaValues& area : area_values) areas.push_back(AreaBytes(area));
    const auto link = [&](size_t i) { return DecodeLink(i + 1, links[i].bytes()); };
    const auto uplink = [&](size_t i) { return DecodeUplink(i + 1, uplinks[i].bytes()); };
    for (size_t i = 0; i < links.size(); ++i) crashmail.IndexLink(link(i));
    for (size_t i = 0; i < uplinks.size(); ++i) crashmail.IndexUplink(uplink(i));
    crashmail.OnSystem(SystemRecord(system.bytes(), system.size()));
    for (size_t i = 0; i < links.size(); ++i) crashmail.OnNode(link(i));
    crashmail.BeginFile(ConfigFileId::kEchoAreas);
    names.Set(1, "Fidonet Sysops");
    names.Set(2, "Caf\x82 \"Chat\"");
    names.Set(3, "a" + std::string(34, '\xc4'));  // 103 bytes in UTF-8
    crashmail.OnConferences(names);
    testing::RecordFile echo_records(areas);
    crashmail.OnRecordReader(ConfigFileId::kEchoAreas, echo_records);
    EchoArea area;
    for (size_t i = 0; i < areas.size(); ++i) {
      DecodeEchoArea(i + 1, areas[i].bytes(), area);
      crashmail.OnArea(area);
    }
    for (size_t i = 0; i < uplinks.size(); ++i) crashmail.OnUplink(uplink(i));
  }

  std::vector<std::string> Settings() { return capture.Settings(';'); }
  const std::string& Text() { return capture.Text(); }
};

TEST(CrashMailExportTest, AConfigurationInTheOrderCrashMailReadsIt) {
  Prefs prefs(SystemBytes(),
              {{.address = "2:250/0.0", .pkt = "HUBPKT", .routing = 1},
               {.address = "2:250/200.0", .pkt = "", .archive = 1, .routing = 3, .flags = "\0"s}},
              {UplinkBytes("2:250/0.0", "C:\\CORVANE\\HUB.NA"),
               UplinkBytes("21:1/7.0", "C:\\CORVANE\\Z21.NA")},
              {{.name = "FIDO_SYSOP",
                .nodes = {"2:250/0.0", "", "2:25/0.0", "2:250/200.0"},
                .conference = 1},
               {.name = "ZONE21.CHAT",
                .nodes = {},
                .seen_by = "21:1/100.0",
                .conference = 2,
                .group = 25}});
  EXPECT_THAT(
      prefs.Settings(),
      ElementsAre("SYSOP \"Ann J\xc3\xb6rgensen\"", "LOGFILE \"/srv/dos/c/CORVANE/CORVANE.LOG\"",
                  "STATSFILE \"/srv/dos/c/CORVANE/crashmail.stats\"",
                  "DUPEFILE \"/srv/dos/c/CORVANE/crashmail.dupes\" 100000", "DUPEMODE BAD",
                  "INBOUND \"/srv/dos/c/FD/INBOUND\"", "OUTBOUND \"/srv/fido/OUT\"",
                  "PACKER \"ZIP\" \"zip -j -q %a %f\" \"unzip -j -o -q %a\" \"PK$03$04\"",
                  "PACKER \"ARJ\" \"arj a -e -y %a %f\" \"arj e -y %a\" \"$60$EA\"",
                  "AKA 2:250/123.0", "DOMAIN \"FidoNet\"", "AKA 21:1/100.0", "DOMAIN \"zone21\"",
                  "NETMAIL \"NETMAIL\" 2:250/123.0 MSG \"/srv/dos/c/FD/MAIL\"",
                  "AREA \"BAD\" 2:250/123.0 MSG \"/srv/dos/c/CORVANE/BAD\"",
                  "NODE 2:250/0.0 \"ZIP\" \"HUBPKT\" HOLD", "PKTFROM 2:250/123.0",
                  "AREAFIXINFO \"FIX\" \"ABC\" \"\" \"\"", "REMOTEAF \"AreaFix\" \"UPFIX\"",
                  "NODE 2:250/200.0 \"ARJ\" \"\" CRASH", "PKTFROM 2:250/123.0",
                  "AREAFIXINFO \"FIX\" \"\" \"\" \"\"",
                  "ROUTE \"2:250/0.0\" \"2:250/0.0\" 2:250/123.0",
                  "ROUTE \"2:250/200.0\" \"2:250/200.0\" 2:250/123.0",
                  "ROUTE \"*:*/*.*\" \"2:250/0.0\" 2:250/123.0", "AREA \"FIDO_SYSOP\" 2:250/123.0",
                  "EXPORT 2:250/0.0 2:250/200.0", "DESCRIPTION \"Fidonet Sysops\"", "GROUP A",
                  "AREA \"ZONE21.CHAT\" 21:1/100.0", "DESCRIPTION \"Caf\xc3\xa9 \\\"Chat\\\"\"",
                  "GROUP Z", "AREALIST 2:250/0.0 \"/srv/dos/c/CORVANE/HUB.NA\" GROUP B FORWARD"));
  for (const char* note : {
           "; ZIP on DOS: \"PKZIP -ex -m\" and \"PKUNZIP -o\"; here Debian's zip, unzip\n",
           "; Zone 21 is not FidoNet's (zones 1 to 6): its domain is named zone21 here",
           "; echos.dat:1: area FIDO_SYSOP: node 2:25/0.0 has no record in links.dat, so no "
           "NODE; not exported\n",
           "; forward.dat:2: uplink 21:1/7.0 has no record in links.dat, so no NODE; no "
           "AREALIST\n",
       }) {
    EXPECT_THAT(prefs.Text(), HasSubstr(note));
  }
}

TEST(CrashMailExportTest, ExportLinesCarryEachLinkedNodeOnceTenToALine) {
  std::vector<LinkValues> links;
  std::vector<std::string> nodes;
  for (int n = 1; n <= 23; ++n) {
    links.push_back({.address = "2:250/" + std::to_string(n) + ".0"});
    nodes.push_back("2:250/" + std::to_string(n) + ".0");
  }
  // The three extra nodes go in after 2:250/5.0: a repeat, an address with a negative word and one
  // without a link. They must not use up places on a line, so the first still runs from node 1 to
  // node 10.
  nodes.insert(nodes.begin() + 5, {"2:250/3.0", "2:-250/3.0", "3:1/1.0"});
  Prefs prefs(SystemBytes(), links, {}, {{.name = "MANY", .nodes = nodes}});
  const std::vector<std::string> settings = prefs.Settings();
  const auto area = std::find(settings.begin(), settings.end(), "AREA \"MANY\" 2:250/123.0");
  // The iterator is used for arithmetic below, so the test has to stop here if the area was not
  // written.
  ASSERT_NE(area, settings.end());
  // 23 nodes at ten to a line make lines of 10, 10 and 3, directly after the AREA line.
  std::vector<std::string> exports(area + 1, area + 4);
  EXPECT_THAT(exports,
              ElementsAre("EXPORT 2:250/1.0 2:250/2.0 2:250/3.0 2:250/4.0 2:250/5.0 2:250/6.0 "
                          "2:250/7.0 2:250/8.0 2:250/9.0 2:250/10.0",
                          "EXPORT 2:250/11.0 2:250/12.0 2:250/13.0 2:250/14.0 2:250/15.0 "
                          "2:250/16.0 2:250/17.0 2:250/18.0 2:250/19.0 2:250/20.0",
                          "EXPORT 2:250/21.0 2:250/22.0 2:250/23.0"));
  for (const char* note : {
           "; echos.dat:1: area MANY: node 2:250/3.0 is listed more than once; exported once\n",
           "; echos.dat:1: area MANY: node 2:-250/3.0 is no FidoNet address (zone from 1, no "
           "negative word); not exported\n",
           "; echos.dat:1: area MANY: node 3:1/1.0 has no record in links.dat",
       }) {
    EXPECT_THAT(prefs.Text(), HasSubstr(note));
  }
}

// A node listed twice is exported once with the note, also when it is the
// area's only node.
TEST(CrashMailExportTest, AnAreasOnlyNodeListedTwiceIsExportedOnce) {
  Prefs prefs(SystemBytes(), {{.address = "2:250/1.0"}}, {},
              {{.name = "ONE", .nodes = {"2:250/1.0", "2:250/1.0"}}});
  const std::vector<std::string> settings = prefs.Settings();
  const auto area = std::find(settings.begin(), settings.end(), "AREA \"ONE\" 2:250/123.0");
  ASSERT_NE(area, settings.end());
  EXPECT_EQ(*(area + 1), "EXPORT 2:250/1.0");
  EXPECT_THAT(prefs.Text(), HasSubstr("; echos.dat:1: area ONE: node 2:250/1.0 is listed more "
                                      "than once; exported once\n"));
}

TEST(CrashMailExportTest, AnAreasAddressIsItsSeenByWhereThatIsTheSystems) {
  // The system has two addresses, 2:250/123.0 and 21:1/100.0. A SeenBy address equal to either is
  // used; one that is unknown or unset gives way to the main address, with a note.
  const struct {
    std::string seen_by;
    std::string aka;
    bool noted;
  } cases[] = {
      {"21:1/100.0", "21:1/100.0", false},
      {"2:250/123.0", "2:250/123.0", false},
      {"2:250/999.0", "2:250/123.0", true},
      {"0:0/0.0", "2:250/123.0", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen_by);
    Prefs prefs(SystemBytes(), {}, {}, {{.name = "A", .seen_by = c.seen_by}});
    EXPECT_THAT(prefs.Settings(), Contains("AREA \"A\" " + c.aka));
    const std::string note = "; echos.dat:1: area A: SeenBy address " + c.seen_by +
                             " is no address of this system; the AREA has 2:250/123.0\n";
    // Compares both ways: the note must be there for the last two rows and must be missing for the
    // first two.
    EXPECT_EQ(prefs.Text().find(note) != std::string::npos, c.noted);
  }
}

TEST(CrashMailExportTest, NamesCrashMailCannotTakeAreLeftOutWithANote) {
  Prefs prefs(SystemBytes(), {}, {},
              {{.name = "FIRST"},
               {.name = "first"},
               {.name = "bad"},
               {.name = ""},
               {.name = "TWO WORDS"},
               {.name = "CAF\x90"},
               {.name = "Default"},
               {.name = "DEFAULT_AB"},
               {.name = "DEFAULTS"},
               {.name = "LAST\x00junk"s}});
  std::vector<std::string> areas;
  for (const std::string& line : prefs.Settings()) {
    if (line.starts_with("AREA ")) areas.push_back(line);
  }
  EXPECT_THAT(areas, ElementsAre("AREA \"BAD\" 2:250/123.0 MSG \"/srv/dos/c/CORVANE/BAD\"",
                                 "AREA \"FIRST\" 2:250/123.0", "AREA \"DEFAULTS\" 2:250/123.0",
                                 "AREA \"LAST\" 2:250/123.0"));
  for (const char* note : {
           "; echos.dat:2: area first: same name as record 1 (letter case ignored); no second "
           "AREA\n",
           // CrashMail refuses a second area named BAD, and takes DEFAULT and
           // DEFAULT_groups for templates of the areas it adds.
           "; echos.dat:3: area bad: CrashMail II takes a tag BAD for its area for bad mail; "
           "no AREA\n",
           "; echos.dat:7: area Default: CrashMail II takes a tag DEFAULT for a template for "
           "new areas; no AREA\n",
           "; echos.dat:8: area DEFAULT_AB: CrashMail II takes a tag DEFAULT_... for a template "
           "for new areas; no AREA\n",
           "; echos.dat:4: area has an empty name; no AREA\n",
           "; echos.dat:5: area TWO WORDS: its name has a blank or a character outside "
           "printable ASCII",
           "; echos.dat:6: area CAF\xc3\x89: its name has a blank",
       }) {
    EXPECT_THAT(prefs.Text(), HasSubstr(note));
  }
}

TEST(CrashMailExportTest, PathsThatCannotBeMappedAreNotes) {
  using namespace system_record;
  ConfigBytes system = SystemBytes();
  system.Text(kLogFileName, "D:\\LOG\\X.LOG" + std::string(10, '\0'))
      .Text(kInEchoDirectory, std::string(20, '\0'))
      .Text(kOutEchoDirectory, "BAD|NAME")
      .Text(kBadEchoDirectory, "c:\\fd\\mail" + std::string(10, '\0'));
  Prefs prefs(system, {}, {}, {{.name = "BAD"}});
  const std::vector<std::string> settings = prefs.Settings();
  for (const char* keyword : {"LOGFILE", "STATSFILE", "DUPEFILE", "DUPEMODE", "INBOUND", "OUTBOUND",
                              "AREA \"BAD\" 2:250/123.0 MSG"}) {
    for (const std::string& line : settings) EXPECT_FALSE(line.starts_with(keyword)) << line;
  }
  // Also with no bad-mail area of the Path section, CrashMail takes an echo
  // area BAD for its bad-mail area, and refuses it as one without a path.
  for (const std::string& line : settings) EXPECT_FALSE(line.starts_with("AREA \"BAD\"")) << line;
  EXPECT_THAT(prefs.Text(), HasSubstr("; echos.dat:1: area BAD: CrashMail II takes a tag BAD"));
  EXPECT_THAT(settings, Contains("NETMAIL \"NETMAIL\" 2:250/123.0 MSG \"/srv/dos/c/FD/MAIL\""));
  for (const char* note : {
           "; corvane.dat:1: LogFile filename D:\\LOG\\X.LOG has drive D:, which has no "
           "directory; set PLUX_DRIVE_D; no LOGFILE line, and no STATSFILE and DUPEFILE, which "
           "go beside it\n",
           "; corvane.dat:1: InEcho directory is not set; no INBOUND line\n",
           "; corvane.dat:1: OutEcho directory BAD|NAME is not a valid DOS name; no OUTBOUND "
           "line\n",
           "; corvane.dat:1: BadEcho directory c:\\fd\\mail is the NetMail directory, and "
           "CrashMail refuses two areas with one path; no BAD area\n",
       }) {
    EXPECT_THAT(prefs.Text(), HasSubstr(note));
  }
}

TEST(CrashMailExportTest, NodeValuesWithoutACrashMailFormAreNotes) {
  // A value that cannot be used empties its own field or drops its own line, and the NODE line is
  // still written. The password of nine characters is kept and only noted. In the flags row the
  // fourth byte, 4, is bit 24 + 2 = 26, one beyond Z at bit 25, so just the A of the first byte is
  // written.
  const struct {
    LinkValues link;
    std::string node;   // the NODE line
    std::string other;  // another line of the block, or empty
    std::string note;   // after "links.dat:1: link 2:250/7.0", or empty
  } cases[] = {
      {{.address = "2:250/7.0", .routing = 2}, "NODE 2:250/7.0 \"ZIP\" \"PKT\" DIRECT", "", ""},
      {{.address = "2:250/7.0", .routing = 4},
       "NODE 2:250/7.0 \"ZIP\" \"PKT\"",
       "",
       ": routing flag 4 is outside its table; no flag"},
      {{.address = "2:250/7.0", .archive = 5},
       "NODE 2:250/7.0 \"\" \"PKT\"",
       "",
       ": archive type 5 is outside its table; its NODE has no packer"},
      {{.address = "2:250/7.0", .pkt = "P\x81"},
       "NODE 2:250/7.0 \"ZIP\" \"\"",
       "",
       ": its PKT password has a character outside printable ASCII; its NODE has none"},
      {{.address = "2:250/7.0", .pkt = "NINECHARS"},
       "NODE 2:250/7.0 \"ZIP\" \"NINECHARS\"",
       "",
       ": its PKT password is longer than the 8 characters of a packet header"},
      {{.address = "2:250/7.0", .origin = "2:250/1.0"},
       "NODE 2:250/7.0 \"ZIP\" \"PKT\"",
       "",
       ": origin address 2:250/1.0 is no address of this system; no PKTFROM"},
      {{.address = "2:250/7.0", .origin = "21:1/100.0"},
       "NODE 2:250/7.0 \"ZIP\" \"PKT\"",
       "PKTFROM 21:1/100.0",
       ""},
      {{.address = "2:250/7.0", .flags = "\x01\x00\x00\x04"s},
       "NODE 2:250/7.0 \"ZIP\" \"PKT\"",
       "AREAFIXINFO \"FIX\" \"A\" \"\" \"\"",
       ": group flags beyond Z (bits 26 to 31) have no group letter"},
      {{.address = "2:250/7.0", .areafix = "q\"\\"},
       "NODE 2:250/7.0 \"ZIP\" \"PKT\"",
       "AREAFIXINFO \"q\\\"\\\\\" \"ABC\" \"\" \"\"",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node + " " + c.note);
    Prefs prefs(SystemBytes(), {c.link}, {}, {});
    const std::vector<std::string> settings = prefs.Settings();
    EXPECT_THAT(settings, Contains(c.node));
    if (!c.other.empty()) {
      EXPECT_THAT(settings, Contains(c.other));
    }
    const std::string subject = "; links.dat:1: link 2:250/7.0";
    if (c.note.empty()) {
      // Checks for the link's subject alone, so that a note of any kind about it fails the row.
      EXPECT_THAT(prefs.Text(), Not(HasSubstr(subject)));
    } else {
      // The newline ties the expected text to the end of the note, so a note that says more does
      // not pass.
      EXPECT_THAT(prefs.Text(), HasSubstr(subject + c.note + "\n"));
    }
  }
}

TEST(CrashMailExportTest, EachNoteOnALinkSaysOneThing) {
  Prefs prefs(SystemBytes(),
              {{.address = "2:250/7.0", .pkt = "NINECHARS", .archive = 9, .routing = 7}}, {}, {});
  const std::string subject = "; links.dat:1: link 2:250/7.0: ";
  std::vector<std::string> notes;
  for (const std::string& line : prefs.capture.Lines()) {
    if (line.starts_with(subject)) notes.push_back(line.substr(subject.size()));
  }
  EXPECT_THAT(notes,
              ElementsAre("archive type 9 is outside its table; its NODE has no packer",
                          "its PKT password is longer than the 8 characters of a packet header",
                          "routing flag 7 is outside its table; no flag"));
  EXPECT_THAT(prefs.Settings(), Contains("NODE 2:250/7.0 \"\" \"NINECHARS\""));
}

TEST(CrashMailExportTest, APacketPasswordOfEightCharactersFitsItsHeader) {
  for (const auto& [pkt, noted] : {std::pair{"EIGHTCHR", false}, std::pair{"NINECHARS", true}}) {
    SCOPED_TRACE(pkt);
    Prefs prefs(SystemBytes(), {{.address = "2:250/7.0", .pkt = pkt}}, {}, {});
    EXPECT_THAT(prefs.Settings(), Contains("NODE 2:250/7.0 \"ZIP\" \"" + std::string(pkt) + "\""));
    EXPECT_EQ(prefs.Text().find("packet header") != std::string::npos, noted);
  }
}

TEST(CrashMailExportTest, ASysopWithAControlIsNotedOnTheSystemRecord) {
  ConfigBytes system = SystemBytes();
  SetText(system, system_record::kSysopName,
          "Ann\x07"
          "Bell");
  Prefs prefs(system, {}, {}, {});
  EXPECT_THAT(prefs.Text(), HasSubstr("; corvane.dat:1: sysop name \"Ann\xe2\x80\xa2"
                                      "Bell\" has a "
                                      "control character; no SYSOP line\n"));
  for (const std::string& line : prefs.Settings()) EXPECT_FALSE(line.starts_with("SYSOP")) << line;
}

// CrashMail gets the sysop name in UTF-8 and gives it 36 bytes in the
// messages it writes: 20 of the PC's "ö" are 40 of them, cut inside one.
TEST(CrashMailExportTest, ASysopLongerThanMessagesTakeInUtf8IsNoted) {
  const std::string twenty_o_umlauts(20, '\x94');
  for (const auto& [sysop, noted] :
       {std::pair{std::string(36, 'a'), false}, std::pair{std::string(37, 'a'), true},
        std::pair{std::string(18, '\x94'), false}, std::pair{twenty_o_umlauts, true}}) {
    SCOPED_TRACE(sysop);
    ConfigBytes system = SystemBytes();
    SetText(system, system_record::kSysopName, sysop);
    Prefs prefs(system, {}, {}, {});
    EXPECT_THAT(prefs.Settings(), Contains("SYSOP \"" + ShownAsPcText(sysop) + "\""));
    EXPECT_EQ(prefs.Text().find("gives it in messages") != std::string::npos, noted);
  }
  ConfigBytes system = SystemBytes();
  SetText(system, system_record::kSysopName, twenty_o_umlauts);
  Prefs prefs(system, {}, {}, {});
  EXPECT_THAT(prefs.Text(),
              HasSubstr("; corvane.dat:1: sysop name \"" + ShownAsPcText(twenty_o_umlauts) +
                        "\" is 40 bytes in UTF-8, more than the 36 CrashMail "
                        "gives it in messages\n"));
}

// A link record at one of the system's own addresses is no peer: no NODE,
// and so (CrashMail refuses them without one) no EXPORT and no AREALIST.
TEST(CrashMailExportTest, ALinkAtAnAddressOfThisSystemIsANote) {
  Prefs prefs(SystemBytes(), {{.address = "2:250/7.0"}, {.address = "21:1/100.0"}},
              {UplinkBytes("21:1/100.0", "C:\\FSX.NA")},
              {{.name = "A", .nodes = {"21:1/100.0", "2:250/7.0"}}});
  const std::vector<std::string> settings = prefs.Settings();
  EXPECT_THAT(settings, Contains("NODE 2:250/7.0 \"ZIP\" \"PKT\""));
  for (const std::string& line : settings) {
    EXPECT_FALSE(line.starts_with("NODE 21:1/100.0")) << line;
    EXPECT_FALSE(line.starts_with("AREALIST")) << line;
    EXPECT_FALSE(line.starts_with("ROUTE \"21:1/100.0\"")) << line;
  }
  EXPECT_THAT(settings, Contains("EXPORT 2:250/7.0"));
  const std::string& text = prefs.Text();
  EXPECT_THAT(text, HasSubstr("; links.dat:2: link 21:1/100.0 is an address of this system; no "
                              "NODE\n"));
  EXPECT_THAT(text, HasSubstr("; echos.dat:1: area A: node 21:1/100.0 is an address of this "
                              "system; not exported\n"));
  EXPECT_THAT(text, HasSubstr("; forward.dat:1: uplink 21:1/100.0 is an address of this system; "
                              "no AREALIST\n"));
}

TEST(CrashMailExportTest, AnUplinkGroupPastZIsNoted) {
  for (const unsigned char group : {25, 26, 255}) {
    SCOPED_TRACE(group);
    Prefs prefs(SystemBytes(), {{.address = "2:250/0.0"}},
                {UplinkBytes("2:250/0.0", "C:\\HUB.NA", "UPFIX", group)}, {});
    if (group < 26) {
      EXPECT_THAT(prefs.Settings(),
                  Contains("AREALIST 2:250/0.0 \"/srv/dos/c/HUB.NA\" GROUP Z FORWARD"));
    } else {
      EXPECT_THAT(prefs.Settings(), Contains("AREALIST 2:250/0.0 \"/srv/dos/c/HUB.NA\" FORWARD"));
      EXPECT_THAT(prefs.Text(), HasSubstr("; forward.dat:1: uplink 2:250/0.0: group byte " +
                                          std::to_string(group) +
                                          " is none of CrashMail's groups A to Z; no GROUP\n"));
    }
  }
}

TEST(CrashMailExportTest, PathsAreHeldToWhatCrashMailKeeps) {
  using namespace system_record;
  // A working directory of 81 bytes: relative paths below it are longer than
  // the 79 bytes of an area's path that CrashMail tells apart, and NETMAIL
  // and BAD would be one path to it.
  const std::string deep = "/" + std::string(80, 'w');
  ConfigBytes system = SystemBytes();
  SetText(system, kNetMailDirectory, "FD\\MAIL\\");
  SetText(system, kBadEchoDirectory, "FD\\BAD\\");
  SetText(system, kLogFileName, "L\\PLUX.LOG");
  SetText(system, kInEchoDirectory, "C:\\" + std::string(77, 'I'));
  SetText(system, kOutEchoDirectory, "\\FD\\OUT\\");
  Prefs prefs(system, {}, {}, {}, Files(), ExportSource{"plux 1.0.0", deep});
  const std::vector<std::string> settings = prefs.Settings();
  EXPECT_THAT(settings, Contains("LOGFILE \"" + deep + "/L/PLUX.LOG\""));  // 92 of 99 bytes
  EXPECT_THAT(settings, Contains("INBOUND \"/srv/dos/c/" + std::string(77, 'I') + "\""));
  for (const std::string& line : settings) {
    EXPECT_FALSE(line.starts_with("NETMAIL") || line.starts_with("AREA \"BAD\"") ||
                 line.starts_with("OUTBOUND"))
        << line;
  }
  for (const char* note : {
           "; corvane.dat:1: NetMail directory FD\\MAIL\\ maps to a Linux path of 89 bytes, more "
           "than the 79 that CrashMail II keeps; no NETMAIL area\n",
           "; corvane.dat:1: BadEcho directory FD\\BAD\\ maps to a Linux path of 88 bytes, more "
           "than the 79 that CrashMail II keeps; no BAD area\n",
           // A path from the root of no drive is not the Linux root's.
           "; corvane.dat:1: OutEcho directory \\FD\\OUT\\ begins at the root of no drive, which "
           "has no directory here; give it a drive letter; no OUTBOUND line\n",
       }) {
    EXPECT_THAT(prefs.Text(), HasSubstr(note));
  }
}

TEST(CrashMailExportTest, PathsFromTheRootOfNoDriveAreNotes) {
  using namespace system_record;
  for (const std::string dos : {"\\ETC\\", "\\\\SERVER\\SHARE\\", "/etc"}) {
    SCOPED_TRACE(dos);
    ConfigBytes system = SystemBytes();
    SetText(system, kInEchoDirectory, dos);
    Prefs prefs(system, {{.address = "2:250/0.0"}}, {UplinkBytes("2:250/0.0", dos + "HUB.NA")}, {});
    for (const std::string& line : prefs.Settings()) {
      EXPECT_FALSE(line.starts_with("INBOUND") || line.starts_with("AREALIST")) << line;
    }
    EXPECT_THAT(prefs.Text(),
                HasSubstr("InEcho directory " + dos + " begins at the root of no drive"));
    EXPECT_THAT(prefs.Text(), HasSubstr("; forward.dat:1: uplink 2:250/0.0: echo list file " + dos +
                                        "HUB.NA begins at the root of no drive"));
  }
}

TEST(CrashMailExportTest, ADriveAtTheRootIsTheRoot) {
  using namespace system_record;
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = "/";
  ConfigBytes system = SystemBytes();
  SetText(system, kInEchoDirectory, "C:\\");
  Prefs prefs(system, {}, {}, {}, DosFileSystem(".", drives));
  EXPECT_THAT(prefs.Settings(), Contains("INBOUND \"/\""));
}

TEST(CrashMailExportTest, NoPathIsRelativeToADirectoryThatCouldNotBeNamed) {
  Prefs prefs(SystemBytes(), {}, {}, {}, Files(), ExportSource{"plux 1.0.0", ""});
  EXPECT_THAT(prefs.Settings(), Contains("INBOUND \"/srv/dos/c/FD/INBOUND\""));
  for (const std::string& line : prefs.Settings())
    EXPECT_FALSE(line.starts_with("OUTBOUND")) << line;
  EXPECT_THAT(
      prefs.Text(),
      HasSubstr("; corvane.dat:1: OutEcho directory OUT\\ is relative, and the directory the "
                "configuration was read in could not be named; no OUTBOUND line\n"));
  EXPECT_THAT(prefs.Text(), HasSubstr("configuration in a directory that could not be named.\n"));
}

TEST(CrashMailExportTest, ADriveThroughALinkAndDotDotIsWhereTheKernelFindsIt) {
  // PLUX_DRIVE_C=DIR/link/.. is the parent of the link's target, DIR/real,
  // which holds FD\INBOUND; DIR itself has no FD.
  testing::TestDir dir;
  std::filesystem::create_directories(dir / "real" / "sub");
  std::filesystem::create_directories(dir / "real" / "FD" / "INBOUND");
  std::filesystem::create_directory_symlink(dir / "real" / "sub", dir / "link");
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = (dir / "link" / "..").string();
  Prefs prefs(SystemBytes(), {}, {}, {}, DosFileSystem(".", drives));
  std::string inbound;
  for (const std::string& line : prefs.Settings()) {
    if (line.starts_with("INBOUND \"")) inbound = line.substr(9, line.size() - 10);
  }
  ASSERT_FALSE(inbound.empty());
  EXPECT_TRUE(std::filesystem::is_directory(inbound)) << inbound;
}

TEST(CrashMailExportTest, ADescriptionIsCutToWhatCrashMailKeepsBetweenCharacters) {
  Prefs prefs(SystemBytes(), {}, {}, {{.name = "A", .conference = 3}});
  // "a" and 32 three-byte characters are 97 bytes; a 33rd would be 100.
  EXPECT_THAT(prefs.Settings(), Contains("DESCRIPTION \"a" + [] {
                std::string line;
                for (int i = 0; i < 32; ++i) line += "\xe2\x94\x80";
                return line;
              }() + "\""));
  EXPECT_THAT(prefs.Text(), HasSubstr("; echos.dat:1: area A: its conference's name is 103 bytes "
                                      "in UTF-8, more than the 99 CrashMail keeps; the "
                                      "DESCRIPTION has the first 97\n"));
}

// The statistics and duplicate files go beside the log file, where they
// fit the 99 bytes CrashMail keeps of a path.
TEST(CrashMailExportTest, StatisticsAndDuplicatesBesideTheLogWhereTheyFit) {
  using namespace system_record;
  const struct {
    size_t depth;                    // bytes of the working directory
    std::vector<std::string> lines;  // those beside LOGFILE
    std::string note;                // or the note in their place
  } cases[] = {
      {83,
       {"STATSFILE \"/W/crashmail.stats\"", "DUPEFILE \"/W/crashmail.dupes\" 100000",
        "DUPEMODE BAD"},
       ""},
      {84,
       {},
       "; corvane.dat:1: LogFile filename: the statistics and duplicate files beside it "
       "would be 100 bytes long, more than the 99 CrashMail keeps; no STATSFILE and "
       "DUPEFILE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    const std::string deep = "/" + std::string(c.depth - 1, 'w');
    ConfigBytes system = SystemBytes();
    SetText(system, kLogFileName, "L.LOG");
    Prefs prefs(system, {}, {}, {}, Files(), ExportSource{"plux 1.0.0", deep});
    std::vector<std::string> beside;
    for (std::string line : prefs.Settings()) {
      if (line.starts_with("STATSFILE") || line.starts_with("DUPE")) {
        if (const size_t at = line.find(deep); at != std::string::npos) {
          line.replace(at, deep.size(), "/W");
        }
        beside.push_back(line);
      }
    }
    EXPECT_EQ(beside, c.lines);
    EXPECT_THAT(prefs.Text(), HasSubstr(c.note));
  }
}

TEST(CrashMailExportTest, NetmailIsRoutedToEachLinkAndTheRestToTheFirstLinkedUplink) {
  using namespace system_record;
  const struct {
    std::string main;
    std::vector<std::string> uplinks;
    std::vector<std::string> routes;  // the ROUTE lines
    std::string note;                 // a note of the text, or empty
  } cases[] = {
      // An uplink without a link record carries no netmail; the first one
      // with one does.
      {"2:250/123.0",
       {"2:250/9.0", "2:250/0.0", "2:250/200.0"},
       {"ROUTE \"2:250/0.0\" \"2:250/0.0\" 2:250/123.0",
        "ROUTE \"2:250/200.0\" \"2:250/200.0\" 2:250/123.0",
        "ROUTE \"*:*/*.*\" \"2:250/0.0\" 2:250/123.0"},
       ""},
      {"2:250/123.0",
       {},
       {"ROUTE \"2:250/0.0\" \"2:250/0.0\" 2:250/123.0",
        "ROUTE \"2:250/200.0\" \"2:250/200.0\" 2:250/123.0",
        "ROUTE \"*:*/*.*\" \"2:250/0.0\" 2:250/123.0"},
       "; forward.dat: no uplink has a record in links.dat: netmail to anyone else goes to "
       "2:250/0.0, the boss node of the main address\n"},
      {"2:250/200.7",
       {"2:250/9.0"},
       {"ROUTE \"2:250/0.0\" \"2:250/0.0\" 2:250/200.7",
        "ROUTE \"2:250/200.0\" \"2:250/200.0\" 2:250/200.7",
        "ROUTE \"*:*/*.*\" \"2:250/200.0\" 2:250/200.7"},
       ""},
      // The main address is one of the links: no route to ourselves; and a
      // net's host has no boss node here.
      {"2:250/0.0",
       {},
       {"ROUTE \"2:250/200.0\" \"2:250/200.0\" 2:250/0.0"},
       "no uplink has a record in links.dat, and the main address is its net's host: no ROUTE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    ConfigBytes system(kBytesRead);
    system.Text(kSysopName, "Ann")
        .Address(kMainAddress, c.main)
        .Address(Aka(0), "21:1/100.0")
        .Text(kNetMailDirectory, "C:\\FD\\MAIL\\");
    std::vector<ConfigBytes> uplinks;
    for (const std::string& address : c.uplinks) uplinks.push_back(UplinkBytes(address, ""));
    Prefs prefs(system, {{.address = "2:250/0.0"}, {.address = "2:250/200.0"}}, uplinks, {});
    std::vector<std::string> routes;
    for (const std::string& line : prefs.Settings()) {
      if (line.starts_with("ROUTE")) routes.push_back(line);
    }
    EXPECT_EQ(routes, c.routes);
    EXPECT_THAT(prefs.Text(), HasSubstr(c.note));
  }
}

}  // namespace
}  // namespace plux
