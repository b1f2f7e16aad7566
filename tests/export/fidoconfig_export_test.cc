#include "export/fidoconfig_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/conference_names.h"
#include "config/system_record.h"
#include "console/output_file.h"
#include "export/export_run.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "support/config_builder.h"
#include "support/export_records.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::AreaBytes;
using testing::AreaValues;
using testing::ConfigBytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::LinkBytes;
using testing::LinkValues;
using ::testing::Not;
using testing::UplinkBytes;

ConfigBytes SystemBytes() {
  using namespace system_record;
  ConfigBytes bytes(kBytesRead);
  bytes.Text(kSysopName, "Ann J\x94rgensen")
      .Text(kOriginLine, "The Lighthouse")
      .Address(kMainAddress, "2:250/123.0")
      .Address(Aka(0), "21:1/100.0")
      .Text(kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
      .Text(kInEchoDirectory, "C:\\FD\\INBOUND\\")
      .Text(kOutEchoDirectory, "C:\\FD\\OUTBOUND")
      .Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
      .Text(kBadEchoDirectory, "C:\\CORVANE\\BAD\\")
      .Text(Archiver(0), "PKZIP -ex -m")
      .Text(Archiver(1), "PKUNZIP -o");
  return bytes;
}

// A configuration in a directory of its own, drive C: below it (or at
// `drive_c` when given), and its export.
struct Fidoconfig {
  testing::TestDir dir;
  std::filesystem::path drive_c;

  Fidoconfig(const ConfigBytes& system, const std::vector<LinkValues>& links,
             const std::vector<ConfigBytes>& uplinks, const std::vector<AreaValues>& areas,
             const std::vector<std::string>& conferences = {}, const std::string& drive = "c")
      : drive_c(dir / drive) {
    std::filesystem::create_directories(drive_c / "CORVANE");
    std::filesystem::create_directory(dir / "MWORK");
    system.WriteTo(dir / "corvane.dat");
    ConfigBytes bytes;
    for (const LinkValues& link : links) bytes.Append(LinkBytes(link));
    bytes.WriteTo(dir / "links.dat");
    bytes = ConfigBytes();
    for (const ConfigBytes& uplink : uplinks) bytes.Append(uplink);
    bytes.WriteTo(dir / "forward.dat");
    bytes = ConfigBytes();
    for (const AreaValues& area : areas) bytes.Append(AreaBytes(area));
    bytes.WriteTo(dir / "echos.dat");
    bytes = ConfigBytes();
    for (const std::string& name : conferences) {
      bytes.Append(ConfigBytes(conference_record::kSize).Text(conference_record::kName, name));
    }
    bytes.WriteTo(dir / "MWORK" / "MCONF.DAT");
  }

  DosFileSystem Files() const {
    DosFileSystem::DriveRoots drives;
    drives['C' - 'A'] = drive_c.string();
    return DosFileSystem(dir.path().string(), drives);
  }

  // The export; `redact` as --redact.
  std::string Text(bool redact = false) const {
    auto sink = std::make_unique<StringSink>();
    const StringSink& bytes = *sink;
    OutputFile output(std::move(sink));
    ExportConfiguration(ExportFormat::kFidoconfig, output, Files(),
                        ExportSource{"plux 1.0.0", dir.path().string()}, redact);
    output.Close();
    return bytes.bytes();
  }

  // Its lines that are no comments, with the directory of the configuration
  // shown as "DIR".
  std::vector<std::string> Settings() const {
    std::vector<std::string> settings;
    std::istringstream lines(Text());
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with('#')) continue;
      for (size_t at; (at = line.find(dir.path().string())) != std::string::npos;) {
        line.replace(at, dir.path().string().size(), "DIR");
      }
      settings.push_back(line);
    }
    return settings;
  }
};

TEST(FidoconfigExportTest, AConfigurationInTheOrderHuskysParserReadsIt) {
  const Fidoconfig config(
      SystemBytes(),
      {{.address = "2:250/0.0", .pkt = "HUBPKT", .routing = 1, .origin = "21:1/100.0"},
       {.address = "2:250/200.0", .pkt = "", .archive = 1, .routing = 3, .flags = "\0"s}},
      {UplinkBytes("2:250/0.0", "C:\\CORVANE\\HUB.NA", "FIX", 2)},
      {{.name = "FIDO_SYSOP",
        .nodes = {"2:250/0.0", "", "2:25/0.0", "2:250/200.0", "2:250/123.0"},
        .conference = 1},
       {.name = "ZONE21.CHAT", .seen_by = "21:1/100.0", .conference = 2, .group = 25}},
      {"Fidonet Sysops", "Caf\x82 Chat"});
  testing::WriteFile(config.drive_c / "CORVANE" / "HUB.NA", "FIDO_SYSOP\n");
  EXPECT_THAT(
      config.Settings(),
      ElementsAre("Sysop Ann J\xc3\xb6rgensen", "Origin The Lighthouse", "Address 2:250/123.0",
                  "Address 21:1/100.0", "Inbound DIR/c/FD/INBOUND", "ProtInbound DIR/c/FD/INBOUND",
                  "Outbound DIR/c/FD/OUTBOUND", "LogFileDir DIR/c/CORVANE",
                  "TempInbound DIR/c/FD/tmp.inbound", "TempOutbound DIR/c/FD/tmp.outbound",
                  "DupeHistoryDir DIR/c/CORVANE/dupebase", "MsgBaseDir DIR/c/FD/msgbase",
                  "Pack zip zip -j -q $a $f", "Unpack \"unzip -j -o -q $a -d $p\" 0 504b0304",
                  "Pack arj arj a -e -y $a $f", "Unpack \"arj e -y $a $p/\" 0 60ea",
                  "NetmailArea NETMAIL DIR/c/FD/MAIL/netmail -b Squish -a 2:250/123.0",
                  "BadArea BAD DIR/c/CORVANE/BAD/bad -b Squish -a 2:250/123.0",
                  "DupeArea DUPE DIR/c/CORVANE/BAD/dupe -b Squish -a 2:250/123.0", "Link 2:250/0.0",
                  "Aka 2:250/0.0", "OurAka 21:1/100.0", "Password HUBPKT", "PktPwd HUBPKT",
                  "AreafixPwd FIX", "Packer zip", "EchoMailFlavour hold", "AccessGrp A,B,C",
                  "AreafixForwardRequests on", "AreafixFwdFile DIR/c/CORVANE/HUB.NA", "LinkGrp C",
                  "Link 2:250/200.0", "Aka 2:250/200.0", "OurAka 2:250/123.0", "Password ",
                  "PktPwd ", "AreafixPwd FIX", "Packer arj", "EchoMailFlavour crash", "AccessGrp A",
                  "EchoArea FIDO_SYSOP passthrough -a 2:250/123.0 -g A -d \"Fidonet Sysops\" "
                  "2:250/0.0 2:250/200.0",
                  "EchoArea ZONE21.CHAT passthrough -a 21:1/100.0 -g Z -d \"Caf\xc3\xa9 Chat\""));
  const std::string text = config.Text();
  for (const std::string& note : std::vector<std::string>{
           "\n# ZIP on DOS: \"PKZIP -ex -m\" and \"PKUNZIP -o\"; here Debian's zip, unzip\n",
           "\n# links.dat:2: link 2:250/200.0: AccessGrp adds A to its letters: the groups of "
           "areas that list it",
           "\n# echos.dat:1: area FIDO_SYSOP: node 2:25/0.0 has no Link; not listed\n",
           "\n# echos.dat:1: area FIDO_SYSOP: node 2:250/123.0 has no Link; not listed\n",
           "\nInbound " + config.dir.path().string() + "/c/FD/INBOUND\n# Inbound " +
               config.dir.path().string() +
               "/c/FD/INBOUND is no directory, and Husky's parser refuses a missing one: create "
               "it\n",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
  // The log file's directory is there.
  EXPECT_THAT(text, Not(HasSubstr("# LogFileDir ")));
}

// What Husky's parser would read as something else (a command, a variable, a
// comment, a joined line) never reaches a setting; a password is written as
// it is, blanks and quotes inside it too.
TEST(FidoconfigExportTest, PasswordsHuskyWouldReadAsSomethingElseAreNotes) {
  const struct {
    std::string pkt;
    std::string password;  // the Password line
    std::string pkt_line;  // the PktPwd line
    std::string note;      // after "links.dat:1: link 2:250/7.0", or empty
  } cases[] = {
      {"a b", "Password a b", "PktPwd a b", ""},
      {"q\"x'", "Password q\"x'", "PktPwd q\"x'", ""},
      {"#a", "Password #a", "PktPwd #a", ""},
      {"NINECHARS", "Password NINECHARS", "PktPwd NINECHAR",
       ": its PKT password is longer than the 8 characters of a packet header; PktPwd has the "
       "first 8, Password all"},
      {" ab", "Password ", "PktPwd ",
       ": its PKT password has a blank at its start or end, which Husky strips; no password "
       "written"},
      {"a # b", "Password ", "PktPwd ",
       ": its PKT password has a \"#\" between blanks, which begins a comment"},
      {"#", "Password ", "PktPwd ", ": its PKT password has a \"#\" between blanks"},
      {"`id`", "Password ", "PktPwd ",
       ": its PKT password has a backtick, which Husky's programs run as a command"},
      {"x[HOME]", "Password ", "PktPwd ",
       ": its PKT password has a [NAME], which Husky's programs replace by an environment "
       "variable"},
      {"ab \\", "Password ", "PktPwd ",
       ": its PKT password has a \"\\\" after a blank at its end, which joins the next line"},
      {"P\x81", "Password ", "PktPwd ",
       ": its PKT password has a character outside printable ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pkt);
    const Fidoconfig config(SystemBytes(), {{.address = "2:250/7.0", .pkt = c.pkt}}, {}, {});
    const std::vector<std::string> settings = config.Settings();
    EXPECT_THAT(settings, Contains(c.password));
    EXPECT_THAT(settings, Contains(c.pkt_line));
    const std::string subject = "# links.dat:1: link 2:250/7.0";
    if (c.note.empty()) {
      EXPECT_THAT(config.Text(), Not(HasSubstr(subject)));
    } else {
      EXPECT_THAT(config.Text(), HasSubstr(subject + c.note));
    }
  }
  // The Areafix password goes by the same rule.
  const Fidoconfig config(SystemBytes(), {{.address = "2:250/7.0", .areafix = "x `y`"}}, {}, {});
  EXPECT_THAT(config.Settings(), Contains("AreafixPwd "));
  EXPECT_THAT(config.Text(), HasSubstr("# links.dat:1: link 2:250/7.0: its Areafix password has "
                                       "a backtick, which Husky's programs run as a command; "
                                       "none written\n"));
}

TEST(FidoconfigExportTest, LinksHuskyCannotTakeAreNotes) {
  const Fidoconfig config(SystemBytes(),
                          {{.address = "2:0/5.0"},
                           {.address = "2:250/0.5"},
                           {.address = "21:1/100.0"},
                           {.address = "2:250/7.0", .archive = 7, .routing = 9},
                           {.address = "2:250/7.0"},
                           {.address = "2:250/8.0", .origin = "2:250/99.0", .flags = "\0"s}},
                          {}, {{.name = "A", .nodes = {"2:0/5.0", "2:250/0.5", "2:250/7.0"}}});
  std::vector<std::string> links;
  for (const std::string& line : config.Settings()) {
    if (line.starts_with("Link ") || line.starts_with("OurAka ") || line.starts_with("EchoArea ") ||
        line.starts_with("Packer ") || line.starts_with("EchoMailFlavour ") ||
        line.starts_with("AccessGrp ")) {
      links.push_back(line);
    }
  }
  EXPECT_THAT(links, ElementsAre("Link 2:250/7.0", "OurAka 2:250/123.0", "AccessGrp A,B,C",
                                 "Link 2:250/8.0", "OurAka 2:250/123.0", "Packer zip",
                                 "EchoMailFlavour normal",
                                 "EchoArea A passthrough -a 2:250/123.0 -g A 2:250/7.0"));
  const std::string text = config.Text();
  for (const char* note : {
           "# links.dat:1: link 2:0/5.0 is in net 0, which Husky's parser refuses; no Link\n",
           "# links.dat:2: link 2:250/0.5 is a point of a net host (node 0), which Husky's "
           "parser refuses; no Link\n",
           "# links.dat:3: link 21:1/100.0 is an address of this system; no Link\n",
           "# links.dat:4: link 2:250/7.0: archive type 7 is outside its table; no Packer",
           "# links.dat:4: link 2:250/7.0: routing flag 9 is outside its table; no "
           "EchoMailFlavour\n",
           "# links.dat:5: link 2:250/7.0 is given before in record 4; no second Link\n",
           "# links.dat:6: link 2:250/8.0: origin address 2:250/99.0 is no address of this "
           "system, which OurAka must be; OurAka is 2:250/123.0\n",
           "# links.dat:6: link 2:250/8.0: it has no group letter and is listed in no area; "
           "without AccessGrp Husky gives it every group\n",
           "# echos.dat:1: area A: node 2:0/5.0 has no Link; not listed\n",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
}

// Husky sends an area's mail only to links with the area's group, so each
// link's AccessGrp holds the groups of the areas that list it, and a comment
// says where that is more than its letters.
TEST(FidoconfigExportTest, AccessGrpKeepsEveryListedNodeReceiving) {
  const Fidoconfig config(SystemBytes(),
                          {{.address = "2:250/7.0", .flags = "\x01\x00\x00\x00"s},
                           {.address = "2:250/8.0", .flags = "\x05\x00\x00\x00"s}},
                          {},
                          {{.name = "C.AREA", .nodes = {"2:250/7.0"}, .group = 2},
                           {.name = "LOWER", .nodes = {"2:250/7.0", "2:250/8.0"}, .group = 32},
                           {.name = "BRACKET", .nodes = {"2:250/7.0"}, .group = 26},
                           {.name = "HIGH", .nodes = {"2:250/7.0"}, .group = 255},
                           {.name = "Z.LOWER", .group = 57},
                           {.name = "PAST.Z", .group = 58},
                           {.name = "BEFORE.A", .group = 31},
                           {.name = "bad name", .nodes = {"2:250/7.0"}, .group = 3}});
  const std::vector<std::string> settings = config.Settings();
  EXPECT_THAT(settings, Contains("AccessGrp A,C,G26,a,G255"));
  EXPECT_THAT(settings, Contains("AccessGrp A,C,a"));
  EXPECT_THAT(settings, Contains("EchoArea BRACKET passthrough -a 2:250/123.0 -g G26 2:250/7.0"));
  EXPECT_THAT(settings, Contains("EchoArea Z.LOWER passthrough -a 2:250/123.0 -g z"));
  EXPECT_THAT(settings, Contains("EchoArea PAST.Z passthrough -a 2:250/123.0 -g G58"));
  EXPECT_THAT(settings, Contains("EchoArea BEFORE.A passthrough -a 2:250/123.0 -g G31"));
  EXPECT_THAT(settings, Contains("EchoArea LOWER passthrough -a 2:250/123.0 -g a 2:250/7.0 "
                                 "2:250/8.0"));
  const std::string text = config.Text();
  EXPECT_THAT(text, HasSubstr("# links.dat:1: link 2:250/7.0: AccessGrp adds C,G26,a,G255 to "
                              "its letters"));
  EXPECT_THAT(text, HasSubstr("# links.dat:2: link 2:250/8.0: AccessGrp adds a to its letters"));
}

TEST(FidoconfigExportTest, TagsHuskyCannotTakeAreNotesAndTheSpecialAreasMakeWay) {
  const Fidoconfig config(SystemBytes(), {}, {},
                          {{.name = "FIRST"},
                           {.name = "first"},
                           {.name = "#"},
                           {.name = "\"Q\""},
                           {.name = "A[B]"},
                           {.name = "X`Y"},
                           {.name = "BAD"},
                           {.name = "netmail"},
                           {.name = "bad2"},
                           {.name = "DUPE"},
                           {.name = "DUPE22"},
                           {.name = "DUPE3"}});
  std::vector<std::string> areas;
  for (const std::string& line : config.Settings()) {
    if (line.find("Area ") != std::string::npos) areas.push_back(line.substr(0, line.find(" DIR")));
  }
  EXPECT_THAT(areas, ElementsAre("NetmailArea NETMAIL2", "BadArea BAD3", "DupeArea DUPE2",
                                 "EchoArea FIRST passthrough -a 2:250/123.0 -g A",
                                 "EchoArea BAD passthrough -a 2:250/123.0 -g A",
                                 "EchoArea netmail passthrough -a 2:250/123.0 -g A",
                                 "EchoArea bad2 passthrough -a 2:250/123.0 -g A",
                                 "EchoArea DUPE passthrough -a 2:250/123.0 -g A",
                                 "EchoArea DUPE22 passthrough -a 2:250/123.0 -g A",
                                 "EchoArea DUPE3 passthrough -a 2:250/123.0 -g A"));
  const std::string text = config.Text();
  for (const char* note : {
           "# echos.dat:2: area first: same name as record 1 (letter case ignored, as Husky "
           "compares them); no second EchoArea\n",
           "# echos.dat:3: area #: its name has a \"#\" between blanks, which begins a comment; "
           "no EchoArea\n",
           "# echos.dat:4: area \"Q\": its name has a quote first, which Husky drops",
           "# echos.dat:5: area A[B]: its name has a [NAME]",
           "# echos.dat:6: area X`Y: its name has a backtick",
           "# An echo area is named BAD, so the BadArea is named BAD3.\n",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
}

TEST(FidoconfigExportTest, ASpecialAreaWhoseNamesAreAllEchoAreasIsANote) {
  std::vector<AreaValues> areas = {{.name = "netmail"}};
  for (char digit = '2'; digit <= '9'; ++digit)
    areas.push_back({.name = "NETMAIL" + std::string(1, digit)});
  const Fidoconfig config(SystemBytes(), {}, {}, areas);
  for (const std::string& line : config.Settings()) {
    EXPECT_FALSE(line.starts_with("NetmailArea ")) << line;
  }
  EXPECT_THAT(config.Settings(), Contains("EchoArea NETMAIL9 passthrough -a 2:250/123.0 -g A"));
  EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: NetmailArea: every name for it is an echo "
                                       "area's, as NETMAIL to 9; none written, and Husky's parser "
                                       "wants one\n"));
}

TEST(FidoconfigExportTest, UplinksAreForwardRequestsOnTheirLinks) {
  const Fidoconfig config(
      SystemBytes(),
      {{.address = "2:250/7.0"},
       {.address = "2:250/8.0", .areafix = "OTHER"},
       {.address = "2:250/6.0"}},
      {UplinkBytes("2:250/7.0", "C:\\CORVANE\\MISSING.NA", "FIX"),
       UplinkBytes("2:250/8.0", "", "UPFIX", 200), UplinkBytes("2:250/9.0", "C:\\X.NA"),
       UplinkBytes("21:1/100.0", "C:\\X.NA"), UplinkBytes("2:250/7.0", "C:\\X.NA"),
       UplinkBytes("2:250/6.0", "C:\\CORVANE", "FIX"), UplinkBytes("2:0/5.0", "C:\\X.NA")},
      {});
  std::vector<std::string> lines;
  for (const std::string& line : config.Settings()) {
    if (line.starts_with("Link ") || line.starts_with("Areafix") || line.starts_with("LinkGrp")) {
      lines.push_back(line);
    }
  }
  EXPECT_THAT(lines, ElementsAre("Link 2:250/7.0", "AreafixPwd FIX", "AreafixForwardRequests on",
                                 "LinkGrp B", "Link 2:250/8.0", "AreafixPwd OTHER",
                                 "AreafixForwardRequests on", "LinkGrp G200", "Link 2:250/6.0",
                                 "AreafixPwd FIX", "AreafixForwardRequests on", "LinkGrp B"));
  const std::string text = config.Text();
  for (const char* note : {
           "# forward.dat:1: uplink 2:250/7.0: echo list file C:\\CORVANE\\MISSING.NA does not "
           "exist; no AreafixFwdFile, so every request may be forwarded to it\n",
           "# forward.dat:2: uplink 2:250/8.0: echo list file is not set; no AreafixFwdFile",
           "# forward.dat:2: uplink 2:250/8.0: its Areafix password is not its link's; Husky "
           "sends the link's AreafixPwd to it\n",
           "# forward.dat:3: uplink 2:250/9.0 has no Link (no record in links.dat, or one Husky "
           "cannot take); no forward requests\n",
           "# forward.dat:4: uplink 21:1/100.0 is an address of this system; no forward "
           "requests\n",
           "# forward.dat:5: uplink 2:250/7.0 is given before in record 1",
           "# forward.dat:7: uplink 2:0/5.0 is in net 0, which Husky's parser refuses; no "
           "forward requests\n",
           // A directory of that name is no echo list: Husky's parser refuses it.
           "# forward.dat:6: uplink 2:250/6.0: echo list file C:\\CORVANE is a directory, not a "
           "file; no AreafixFwdFile",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
}

// ARC and PAK bundles are both unpacked by arc: Husky knows a bundle's
// unpacker by its first bytes, so the two have one Unpack.
TEST(FidoconfigExportTest, PackersThatShareTheirFirstBytesShareOneUnpack) {
  const Fidoconfig config(SystemBytes(),
                          {{.address = "2:250/7.0", .archive = 3},
                           {.address = "2:250/8.0", .archive = 4},
                           {.address = "2:250/9.0", .archive = 2}},
                          {}, {});
  std::vector<std::string> packers;
  for (const std::string& line : config.Settings()) {
    if (line.starts_with("Pack ") || line.starts_with("Unpack ")) packers.push_back(line);
  }
  EXPECT_THAT(packers, ElementsAre("Pack lha lha a $a $f", "Unpack \"lha eiw=$p $a\" 2 2d6c????2d",
                                   "Pack arc arc a $a $f", "Unpack \"cd $p && arc e $a\" 0 1a",
                                   "Pack pak arc a $a $f"));
}

TEST(FidoconfigExportTest, ConferenceNamesHuskyCannotQuoteHaveNoDescription) {
  const Fidoconfig config(SystemBytes(), {}, {},
                          {{.name = "Q", .conference = 1},
                           {.name = "C", .conference = 2},
                           {.name = "S", .conference = 3},
                           {.name = "P", .conference = 4}},
                          {"Say \"hi\"", "one # two", " spaced ", "Linux/Unix, C:\\DOS"});
  const std::vector<std::string> settings = config.Settings();
  EXPECT_THAT(settings, Contains("EchoArea Q passthrough -a 2:250/123.0 -g A"));
  EXPECT_THAT(settings, Contains("EchoArea C passthrough -a 2:250/123.0 -g A"));
  EXPECT_THAT(settings, Contains("EchoArea S passthrough -a 2:250/123.0 -g A -d \" spaced \""));
  EXPECT_THAT(settings,
              Contains("EchoArea P passthrough -a 2:250/123.0 -g A -d \"Linux/Unix, C:\\DOS\""));
  EXPECT_THAT(config.Text(), HasSubstr("# echos.dat:1: area Q: its conference's name has a "
                                       "quote, which Husky refuses; no -d\n"));
  EXPECT_THAT(config.Text(), HasSubstr("# echos.dat:2: area C: its conference's name has a "
                                       "\"#\" between blanks"));
}

// Husky's parser replaces "[" ... "]" anywhere on a line, also from one value
// to the next: a tag "A[B" and a name "x]y" made the line "EchoArea Ay" ...",
// an area of another tag with its first node as a message base.
TEST(FidoconfigExportTest, ABracketInTheTagAndOneInTheNameMakeNoVariable) {
  const Fidoconfig config(SystemBytes(), {{.address = "2:250/1.0"}}, {},
                          {{.name = "A[B", .nodes = {"2:250/1.0"}, .conference = 1},
                           {.name = "C]D", .nodes = {"2:250/1.0"}, .conference = 2},
                           {.name = "E[F", .nodes = {"2:250/1.0"}, .conference = 2}},
                          {"x]y", "[z"});
  const std::vector<std::string> settings = config.Settings();
  EXPECT_THAT(settings, Contains("EchoArea A[B passthrough -a 2:250/123.0 -g A 2:250/1.0"));
  EXPECT_THAT(settings,
              Contains("EchoArea C]D passthrough -a 2:250/123.0 -g A -d \"[z\" 2:250/1.0"));
  EXPECT_THAT(settings,
              Contains("EchoArea E[F passthrough -a 2:250/123.0 -g A -d \"[z\" 2:250/1.0"));
  EXPECT_THAT(config.Text(),
              HasSubstr("# echos.dat:1: area A[B: its name's \"[\" and its conference's name's "
                        "\"]\" make a [NAME], which Husky's programs replace by an environment "
                        "variable; no -d\n"));
}

// A drive whose directory has a character Husky reads as something else:
// no place is written there, and a blank keeps a place but no message base.
TEST(FidoconfigExportTest, PlacesInDirectoriesHuskyCannotTakeAreNotes) {
  {
    const Fidoconfig config(SystemBytes(), {}, {}, {}, {}, "c`x");
    for (const std::string& line : config.Settings()) {
      EXPECT_EQ(line.find('`'), std::string::npos) << line;
    }
    EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: InEcho directory C:\\FD\\INBOUND\\ "
                                         "maps to "));
    EXPECT_THAT(config.Text(), HasSubstr(", which has a backtick, which Husky's programs run as "
                                         "a command; no Inbound line\n"));
    EXPECT_THAT(config.Text(),
                HasSubstr("# corvane.dat:1: NetmailArea: neither the NetMail nor the BadEcho "
                          "directory can be written (see above); none written, and Husky's parser "
                          "wants one\n"));
  }
  {
    const Fidoconfig config(SystemBytes(), {}, {}, {}, {}, "my c");
    const std::vector<std::string> settings = config.Settings();
    EXPECT_THAT(settings, Contains("Inbound DIR/my c/FD/INBOUND"));
    for (const std::string& line : settings) {
      EXPECT_FALSE(line.starts_with("NetmailArea") || line.starts_with("BadArea")) << line;
    }
    EXPECT_THAT(config.Text(), HasSubstr("a blank, which ends the word Husky reads; no area in "
                                         "it\n"));
  }
}

// Husky's parser wants a netmail, a bad-mail and a dupe area: where one of
// the two directories cannot be written, the other holds all three.
TEST(FidoconfigExportTest, TheSpecialAreasShareTheDirectoryThatCanBeWritten) {
  using namespace system_record;
  const struct {
    Field unset;
    std::string directory;  // where the three are
  } cases[] = {
      {kBadEchoDirectory, "DIR/c/FD/MAIL"},
      {kNetMailDirectory, "DIR/c/CORVANE/BAD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    ConfigBytes system = SystemBytes();
    system.Text(c.unset, std::string(c.unset.length, '\0'));
    const Fidoconfig config(system, {}, {}, {});
    std::vector<std::string> areas;
    for (const std::string& line : config.Settings()) {
      if (line.find("Area ") != std::string::npos) areas.push_back(line);
    }
    EXPECT_THAT(
        areas,
        ElementsAre("NetmailArea NETMAIL " + c.directory + "/netmail -b Squish -a 2:250/123.0",
                    "BadArea BAD " + c.directory + "/bad -b Squish -a 2:250/123.0",
                    "DupeArea DUPE " + c.directory + "/dupe -b Squish -a 2:250/123.0"));
    EXPECT_THAT(config.Text(),
                HasSubstr("\n# The netmail, bad-mail and dupe areas are all in the "));
  }
}

TEST(FidoconfigExportTest, ASysopOrOriginHuskyWouldReadAsSomethingElseIsANote) {
  using namespace system_record;
  const struct {
    std::string sysop;
    std::string origin;
    std::string note;  // after "corvane.dat:1: "
  } cases[] = {
      {"Ann `id`", "The Lighthouse",
       "sysop name \"Ann `id`\" has a backtick, which Husky's programs run as a command; no "
       "Sysop line\n"},
      {"Ann", "\"Quoted\" BBS",
       "origin line \"\"Quoted\" BBS\" has a quote first, which Husky drops; no Origin line\n"},
      {"Ann", "The # BBS",
       "origin line \"The # BBS\" has a \"#\" between blanks, which begins a comment; no Origin "
       "line\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note);
    ConfigBytes system = SystemBytes();
    system.Text(kSysopName, c.sysop + std::string(20, '\0'))
        .Text(kOriginLine, c.origin + std::string(20, '\0'));
    const Fidoconfig config(system, {}, {}, {});
    EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: " + c.note));
    const std::string written = c.note.starts_with("sysop") ? "Sysop " : "Origin ";
    for (const std::string& line : config.Settings()) {
      EXPECT_FALSE(line.starts_with(written)) << line;
    }
  }
}

TEST(FidoconfigExportTest, TheFirstAddressHuskyTakesIsTheMainOne) {
  using namespace system_record;
  ConfigBytes system = SystemBytes();
  system.Address(kMainAddress, "2:0/1.0").Address(Aka(1), "2:250/0.3");
  const Fidoconfig config(system, {}, {}, {});
  std::vector<std::string> addresses;
  for (const std::string& line : config.Settings()) {
    if (line.starts_with("Address ")) addresses.push_back(line);
  }
  EXPECT_THAT(addresses, ElementsAre("Address 21:1/100.0"));
  EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: address 2:0/1.0 is in net 0, which "
                                       "Husky's parser refuses; left out\n"));
  EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: address 2:250/0.3 is a point of a net "
                                       "host"));
  EXPECT_THAT(config.Text(), HasSubstr("# corvane.dat:1: main address cannot be written; "
                                       "21:1/100.0 is the first Address, Husky's main one\n"));
}

// Husky's parser cannot load a file without an address: the export is
// refused before its first byte.
TEST(FidoconfigExportTest, ASystemWithoutAnAddressHuskyTakesIsRefused) {
  using namespace system_record;
  for (const char* main : {"0:0/0.0", "2:0/5.0", "2:250/0.1"}) {
    SCOPED_TRACE(main);
    ConfigBytes system = SystemBytes();
    system.Address(kMainAddress, main).Address(Aka(0), "0:0/0.0");
    const Fidoconfig config(system, {{.address = "2:250/7.0"}}, {}, {});
    auto sink = std::make_unique<StringSink>();
    const StringSink& bytes = *sink;
    OutputFile output(std::move(sink));
    try {
      ExportConfiguration(ExportFormat::kFidoconfig, output, config.Files(),
                          ExportSource{"plux 1.0.0", config.dir.path().string()}, false);
      ADD_FAILURE() << "not refused";
    } catch (const FatalError& error) {
      ASSERT_TRUE(error.file().has_value());
      EXPECT_EQ(error.file()->name, "corvane.dat");
      EXPECT_THAT(error.file()->reason, HasSubstr("has no address Husky's programs take"));
    }
    output.writer().Flush();
    EXPECT_EQ(bytes.bytes(), "");
  }
}

}  // namespace
}  // namespace plux
