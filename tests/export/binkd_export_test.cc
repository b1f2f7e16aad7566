#include "export/binkd_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "support/config_builder.h"
#include "support/export_capture.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::ConfigBytes;
using ::testing::Contains;
using ::testing::ElementsAre;
using testing::ExportCapture;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

const ExportSource kSource{"plux 1.0.0", "/srv/fido"};

DosFileSystem Files() {
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = "/srv/dos/c";
  return DosFileSystem(".", drives);
}

SystemRecord System(const ConfigBytes& bytes) { return SystemRecord(bytes.bytes(), bytes.size()); }

ConfigBytes SystemBytes() {
  using namespace system_record;
  ConfigBytes bytes(kBytesRead);
  bytes.Text(kSysopName, "Ann J\x94rgensen")
      .Address(kMainAddress, "2:250/123.0")
      .Text(kInEchoDirectory, "C:\\FD\\INBOUND\\")
      .Text(kOutEchoDirectory, "OUT\\");
  return bytes;
}

ConfigBytes LinkBytes(const std::string& address, const std::string& pkt) {
  ConfigBytes bytes(link_record::kSize);
  bytes.Address(link_record::kNodeAddress, address).Text(link_record::kPktPassword, pkt);
  return bytes;
}

// An uplink needs no more than its address here, because its node line carries no password.
ConfigBytes UplinkBytes(const std::string& address) {
  ConfigBytes bytes(uplink_record::kSize);
  bytes.Address(uplink_record::kUplinkAddress, address);
  return bytes;
}

std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The configuration of a system record, the links and the uplinks, in walk
// order.
struct Fragment {
  ExportCapture capture;
  DosFileSystem files = Files();
  BinkdExport binkd{capture.writer(), files, kSource};

  Fragment(const ConfigBytes& system, const std::vector<ConfigBytes>& links,
           const std::vector<ConfigBytes>& uplinks) {
    binkd.OnSystem(System(system));
    for (size_t i = 0; i < links.size(); ++i) binkd.OnLink(DecodeLink(i + 1, links[i].bytes()));
    for (size_t i = 0; i < uplinks.size(); ++i) {
      binkd.OnUplink(DecodeUplink(i + 1, uplinks[i].bytes()));
    }
    binkd.EndFile(ConfigFileId::kUplinks);
  }
};

TEST(BinkdExportTest, ACompleteConfigurationWithANodeLineForEachPeer) {
  using namespace system_record;
  ConfigBytes system = SystemBytes();
  system.Address(Aka(0), "2:250/124.0").Address(Aka(3), "21:1/100.0");
  Fragment fragment(
      system,
      {LinkBytes("2:250/0.0", "HUBPKT"), LinkBytes("2:250/200.0", ""),
       LinkBytes("2:250/124.0", "OWN"), LinkBytes("21:1/7.0", "Z21"), LinkBytes("1:1/1.0", "Z1")},
      {UplinkBytes("2:250/0.0"), UplinkBytes("21:1/100.0")});
  EXPECT_THAT(fragment.capture.Settings('#'),
              ElementsAre("domain fidonet \"/srv/fido/OUT\" 2",
                          "address 2:250/123.0 2:250/124.0 21:1/100.0@fidonet",
                          "sysname \"Ann J\xc3\xb6rgensen\"", "location \"Unknown\"",
                          "sysop \"Ann J\xc3\xb6rgensen\"", "nodeinfo 115200,TCP,BINKP",
                          "inbound \"/srv/dos/c/FD/INBOUND\"", "node 2:250/0.0 - \"HUBPKT\"",
                          "node 2:250/200.0 - -", "node 21:1/7.0@fidonet - \"Z21\"",
                          "node 1:1/1.0@fidonet - \"Z1\""));
  const std::string& text = fragment.capture.Text();
  EXPECT_THAT(text,
              ::testing::StartsWith("# A binkd configuration, for binkd FILE in place of "
                                    "/etc/binkd/binkd.cfg.\n"
                                    "# Written by plux 1.0.0 from the Corvane Pro configuration in "
                                    "/srv/fido.\n"));
  EXPECT_THAT(text, HasSubstr("# Zone 21 is not FidoNet's"));
  for (const char* note : {
           "# links.dat:3: link 2:250/124.0 is an address of this system; no node line\n",
           "# forward.dat:2: uplink 21:1/100.0 is an address of this system; no node line\n",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
  EXPECT_THAT(text, ::testing::EndsWith("\n# include /etc/binkd/local.cfg\n"));
  EXPECT_THAT(text, Not(HasSubstr("send-if-pwd")));
}

TEST(BinkdExportTest, SysnameAndDirectoriesOrNotesInTheirPlace) {
  using namespace system_record;
  const struct {
    std::string origin;
    std::string in_echo;
    std::string out_echo;
    std::vector<std::string> settings;  // those from sysname on, and domain
    std::string note;                   // a note the text holds, or empty
  } cases[] = {
      {"The Lighthouse BBS",
       "C:\\FD\\IN\\",
       "D:\\OUT\\",
       {"sysname \"The Lighthouse BBS\"", "inbound \"/srv/dos/c/FD/IN\""},
       "# corvane.dat:1: OutEcho directory D:\\OUT\\ has drive D:, which has no directory; set "
       "PLUX_DRIVE_D; no domain line\n"},
      {"Dundee \x1b[2J",
       "",
       "C:\\A B\\",
       {"domain fidonet \"/srv/dos/c/A B\" 2", "sysname \"Ann J\xc3\xb6rgensen\""},
       "# corvane.dat:1: InEcho directory is not set; no inbound line\n"},
      {"Dundee \x1b[2J",
       "",
       "C:\\A B\\",
       {},
       "# corvane.dat:1: origin line \"Dundee \xe2\x86\x90[2J\" has a control character, which "
       "binkd cannot quote; the sysname is the sysop name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    ConfigBytes system(kBytesRead);
    system.Text(kSysopName, "Ann J\x94rgensen")
        .Address(kMainAddress, "2:250/123.0")
        .Text(kOriginLine, c.origin)
        .Text(kInEchoDirectory, c.in_echo)
        .Text(kOutEchoDirectory, c.out_echo);
    Fragment fragment(system, {}, {});
    EXPECT_THAT(fragment.capture.Settings('#'), IsSupersetOf(c.settings));
    EXPECT_THAT(fragment.capture.Text(), HasSubstr(c.note));
    EXPECT_EQ(fragment.capture.Text().find('\x1b'), std::string::npos);
  }
}

TEST(BinkdExportTest, PasswordsBinkdCannotTakeAreNotes) {
  const struct {
    std::string stored;
    std::string written;  // the node line's password field
    std::string note;     // what the note says, or empty for none
  } cases[] = {
      {"PW", "\"PW\"", ""},
      {"a\"b\\c", R"("a\"b\\c")", ""},  // quoted with backslash escapes
      {"#x y", "\"#x y\"", ""},         // a comment mark and a blank, quoted
      {"   ", "-", ""},                 // blanks only are no password
      {"PW\x00junk"s, "\"PW\"", ""},    // cut at the first NUL
      {"a,b", "-", "a comma"},
      {"-", "-", "a \"-\" first"},
      {"-YPM", "-", "a \"-\" first"},
      {"Y-PM", "\"Y-PM\"", ""},
      // binkd reads %NAME% as a variable in every word; %% is one "%".
      {"AB%CD", "\"AB%%CD\"", ""},
      {"%HOME%", "\"%%HOME%%\"", ""},
      {"%", "\"%%\"", ""},
      {"P\x94", "-", "a character outside printable ASCII"},
      {"P\x1b", "-", "a character outside printable ASCII"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Fragment fragment(SystemBytes(), {LinkBytes("2:250/7.0", c.stored)}, {});
    EXPECT_THAT(fragment.capture.Settings('#'), Contains("node 2:250/7.0 - " + c.written));
    const std::string note = "# links.dat:1: link 2:250/7.0: its PKT password has ";
    if (c.note.empty()) {
      EXPECT_THAT(fragment.capture.Text(), ::testing::Not(HasSubstr(note)));
    } else {
      EXPECT_THAT(fragment.capture.Text(), HasSubstr(note + c.note));
    }
  }
}

TEST(BinkdExportTest, AddressesBinkdCannotReadAreNotes) {
  using namespace system_record;
  ConfigBytes system(kBytesRead);  // main address unset, sysop empty
  system.Address(Aka(0), "2:-1/5.0").Address(Aka(1), "2:250/9.0").Address(Aka(2), "2:250/9.0");
  Fragment fragment(
      system,
      {LinkBytes("0:250/1.0", "A"), LinkBytes("2:250/1.0", "B"), LinkBytes("2:250/1.0", "C")},
      {UplinkBytes("2:250/1.-1"), UplinkBytes("2:250/2.0"), UplinkBytes("2:250/2.0")});
  EXPECT_THAT(fragment.capture.Settings('#'),
              IsSupersetOf({"address 2:250/9.0", "node 2:250/1.0 - \"B\"", "node 2:250/2.0 - -"}));
  for (const char* note : {
           "# corvane.dat:1: main address is unset (0:0/0.0); left out\n",
           "# corvane.dat:1: AKA 1 2:-1/5.0 is no FidoNet address (zone from 1, no negative "
           "word); left out\n",
           "# corvane.dat:1: AKA 3 2:250/9.0 is given before; written once\n",
           "# corvane.dat:1: sysop name is empty; no sysop line\n",
           "# links.dat:1: link 0:250/1.0 is no FidoNet address (zone from 1, no negative word); "
           "no node line\n",
           "# links.dat:3: link 2:250/1.0 is given before in record 2; no second node line\n",
           "# forward.dat:1: uplink 2:250/1.-1 is no FidoNet address",
       }) {
    EXPECT_THAT(fragment.capture.Text(), HasSubstr(note));
  }
}

TEST(BinkdExportTest, ASysopIsWrittenSoThatBinkdReadsItBack) {
  const struct {
    std::string stored;
    std::string line;  // the sysop line
    std::string note;  // what the note says, or empty for none
  } cases[] = {
      {"100% Sysop %PATH% x", "sysop \"100%% Sysop %%PATH%% x\"", ""},
      // binkd keeps 119 bytes; the PC's "\x94" is two bytes of UTF-8 and
      // "\xc4" three, and no character is cut in half.
      {Repeat("\x94", 59) + "a", "sysop \"" + Repeat("\xc3\xb6", 59) + "a\"", ""},
      {Repeat("\x94", 60), "sysop \"" + Repeat("\xc3\xb6", 59) + "\"",
       "is 120 bytes in UTF-8, more than the 119 binkd keeps; the sysop line has the first 118"},
      {Repeat("\xc4", 40), "sysop \"" + Repeat("\xe2\x94\x80", 39) + "\"",
       "is 120 bytes in UTF-8, more than the 119 binkd keeps; the sysop line has the first 117"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ConfigBytes system = SystemBytes();
    system.Text(system_record::kSysopName, c.stored);
    Fragment fragment(system, {}, {});
    // With no origin line, the sysop's name is the sysname too.
    EXPECT_THAT(fragment.capture.Settings('#'),
                IsSupersetOf({c.line, "sysname" + c.line.substr(std::string("sysop").size())}));
    if (c.note.empty()) {
      EXPECT_THAT(fragment.capture.Text(), ::testing::Not(HasSubstr("# corvane.dat:1:")));
    } else {
      EXPECT_THAT(fragment.capture.Text(), HasSubstr("# corvane.dat:1: sysop name"));
      EXPECT_THAT(fragment.capture.Text(), HasSubstr(c.note));
    }
  }
}

TEST(BinkdExportTest, ASecondUplinkWithAnAddressIsANote) {
  // The second record of an address is noted whether or not a link serves it.
  Fragment fragment(SystemBytes(), {LinkBytes("2:250/1.0", "P")},
                    {UplinkBytes("2:250/1.0"), UplinkBytes("2:250/2.0"), UplinkBytes("2:250/1.0"),
                     UplinkBytes("2:250/2.0")});
  EXPECT_THAT(fragment.capture.Settings('#'),
              IsSupersetOf({"node 2:250/1.0 - \"P\"", "node 2:250/2.0 - -"}));
  for (const char* note : {
           "# forward.dat:3: uplink 2:250/1.0 is given before in record 1; no second node line\n",
           "# forward.dat:4: uplink 2:250/2.0 is given before in record 2; no second node line\n",
       }) {
    EXPECT_THAT(fragment.capture.Text(), HasSubstr(note));
  }
}

TEST(BinkdExportTest, ASysopWithAControlByteIsANoteShownAsThePcShowsIt) {
  ConfigBytes system(system_record::kBytesRead);
  system.Text(system_record::kSysopName, "Ann\x1b[2J");
  Fragment fragment(system, {}, {});
  const std::string& text = fragment.capture.Text();
  EXPECT_THAT(text, HasSubstr("# corvane.dat:1: sysop name \"Ann\xe2\x86\x90[2J\" has a control "
                              "character, which binkd cannot quote; no sysop line\n"));
  // The note quotes the name, so the escape byte must come out there as its arrow glyph and
  // nowhere as itself, or reading the file on a terminal would run the sequence.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace plux
