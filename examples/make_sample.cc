// Writes the sample configuration of examples/sample from readable values:
// a small point-and-node setup with a few echo areas, links and uplinks.
//
//   plux_make_sample DIR    writes DIR/corvane.dat, echos.dat, links.dat,
//                           forward.dat and DIR/MWORK/MCONF.DAT
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "config/codes.h"
#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/node_address.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "report/echo_section.h"
#include "report/node_section.h"
#include "report/system_sections.h"
#include "report/uplink_section.h"
#include "support/config_builder.h"

namespace {

using plux::testing::ConfigBytes;

// Builds the bytes of corvane.dat. The strings hold code page 437 bytes, not UTF-8: \xFA is the
// middle dot and \x94 is ö. A hex escape runs on through every hex digit after it, so the
// character behind each one here must not be 0 to 9 or a to f; the r in "J\x94rgensen" ends it.
ConfigBytes SystemFile() {
  using namespace plux::system_record;
  ConfigBytes file(kBytesRead);
  file.Text(kNode1Path, ".\\")
      .Text(kNetMailDirectory, "C:\\FD\\MAIL\\")
      .Text(kInEchoDirectory, "C:\\FD\\INBOUND\\")
      .Text(kOutEchoDirectory, "C:\\FD\\OUTBOUND\\")
      .Text(kBadEchoDirectory, "C:\\CORVANE\\BAD\\")
      .Text(kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
      .Text(kEchoListFileName, "C:\\CORVANE\\ECHOLIST.TXT")
      .Text(kOriginLine, "The Lighthouse BBS \xFA Dundee \xFA +44-1382-555-0199")
      .Text(kSysopName, "Ann J\x94rgensen")
      .Byte(kMailerType, 1)
      .Address(kMainAddress, "2:250/123.0");
  // The position in this list is the slot number, so the order matters. The commands come in
  // pairs, packing at an even slot and unpacking at the next odd one: slot 0 is "PKZIP -ex -m" and
  // slot 1 "PKUNZIP -o".
  const char* archivers[] = {"PKZIP -ex -m", "PKUNZIP -o", "ARJ m -y -e", "ARJ e -y",  "LHA m /m",
                             "LHA e /m",     "PKPAK -a",   "PKUNPAK",     "PAK A /WA", "PAK E /WA"};
  for (size_t i = 0; i < std::size(archivers); ++i) {
    file.Text(Archiver(i), archivers[i]);
  }
  const char* akas[] = {"2:250/124.0", "2:25/0.0", "21:1/100.0", "46:44/15.0", "2:2500/123.0"};
  for (size_t k = 0; k < std::size(akas); ++k) {
    // The fifth address goes to slot 9 instead of 4, which leaves slots 4 to 8 unset. The sample
    // thus has a gap between used addresses, not just an unused end.
    file.Address(Aka(k == 4 ? 9 : k), akas[k]);
  }
  return file;
}

// Builds MCONF.DAT, in which a conference is known by its position alone. The areas in EchoFile
// count from 1: conference 10 is the tenth name, "Caf\x82 Chat", in the record at index 9. The
// empty names must stay, since removing one would move every later conference to a lower number.
ConfigBytes ConferenceFile() {
  const char* names[] = {
      "Fidonet Sysops", "Net 250 General", "Corvane Support", "", "Programming", "", "", "", "",
      "Caf\x82 Chat"};
  ConfigBytes file;
  for (const char* name : names) {
    ConfigBytes record(plux::conference_record::kSize);
    record.Text(0, "\x01\x00\x00\x00").Text(plux::conference_record::kName, name);
    file.Append(record);
  }
  return file;
}

// One echo area in readable form. An empty string in nodes stands for a slot that is counted but
// not written.
struct Area {
  int conference;
  unsigned char group;
  const char* name;
  const char* origin;
  const char* seen_by;
  std::vector<std::string> nodes;
};

ConfigBytes EchoFile() {
  using namespace plux::echo_record;
  std::vector<std::string> many;
  // Gives 2:250/101.0 to 2:250/114.0, a node list much longer than those of the other areas.
  for (int node = 1; node <= 14; ++node)
    many.push_back("2:250/" + std::to_string(100 + node) + ".0");
  // Each area shows a different case: two plain nodes, a long list, a list with a hole, no nodes
  // at all, and conference 0 with a single all-zero address.
  const Area areas[] = {
      {1, 0, "FIDO_SYSOP", "The Lighthouse BBS", "2:250/123.0", {"2:250/0.0", "2:250/200.0"}},
      {2, 0, "NET250.GENERAL", "", "2:250/123.0", many},
      {3,
       2,
       "CORVANE.SUPPORT",
       "Corvane support at The Lighthouse",
       "2:250/124.0",
       {"2:25/0.0", "", "21:1/100.0", "2:250/123.1"}},
      {10, 11, "LOCAL.CHAT", "The Lighthouse BBS \xFA local chat", "0:0/0.0", {}},
      {0, 25, "BADMAIL", "", "2:250/123.0", {"0:0/0.0"}},
  };
  ConfigBytes file;
  for (const Area& area : areas) {
    ConfigBytes record(kSize);
    // The node count includes empty entries, so that the slots behind a hole still lie within it.
    // CORVANE.SUPPORT gets a count of 4 although only slots 0, 2 and 3 are filled.
    record.Word(kConference, area.conference)
        .Word(kNodeCount, static_cast<int>(area.nodes.size()))
        .Byte(kGroup, area.group)
        .Text(kEchoName, area.name)
        .Text(kOriginLine, area.origin)
        .Address(kSeenBy, area.seen_by);
    for (size_t k = 0; k < area.nodes.size(); ++k) {
      if (!area.nodes[k].empty()) record.Address(NodeSlot(k), area.nodes[k]);
    }
    file.Append(record);
  }
  return file;
}

// Builds links.dat, one fixed-size record after another. The record namespace is opened inside the
// function because names such as kSize and kOriginAddress exist in several of them and would clash
// at file level.
ConfigBytes LinkFile() {
  using namespace plux::link_record;
  struct Link {
    const char* node;
    const char* origin;
    const char* areafix;
    const char* pkt;
    // Four bytes of group bits. This is a std::string built with an explicit length because the
    // bytes may be zero, and a plain literal would end at the first of them.
    std::string groups;
    unsigned char archive;
    unsigned char routing;
  };
  // The group bits range from one group (\x01) through three (\x07) to all 26: three full bytes
  // give 24 bits and \x03 adds two. The second link has no packet password.
  const Link links[] = {
      {"2:250/0.0", "2:250/123.0", "HUB250FIX", "HUBPKT", std::string("\x07\x00\x00\x00", 4), 0, 0},
      {"2:250/200.0", "2:250/123.0", "NODE200", "", std::string("\x01\x00\x00\x00", 4), 1, 1},
      {"2:250/123.1", "2:250/123.0", "POINTONE", "PT1", std::string("\xFF\xFF\xFF\x03", 4), 4, 3},
  };
  ConfigBytes file;
  for (const Link& link : links) {
    ConfigBytes record(kSize);
    record.Address(kNodeAddress, link.node)
        .Address(kOriginAddress, link.origin)
        .Text(kAreafixPassword, link.areafix)
        .Text(kPktPassword, link.pkt)
        .Text(kGroupFlags, link.groups)
        .Byte(kArchiveType, link.archive)
        .Byte(kRoutingFlag, link.routing);
    file.Append(record);
  }
  return file;
}

ConfigBytes UplinkFile() {
  using namespace plux::uplink_record;
  struct Uplink {
    const char* address;
    const char* origin;
    const char* echo_list;
    const char* password;
    unsigned char group;
  };
  // The first uplink is also a link in LinkFile and has the same areafix password there, so the
  // two must be changed together. The second has no link record.
  const Uplink uplinks[] = {
      {"2:250/0.0", "2:250/123.0", "C:\\CORVANE\\NET250.NA", "HUB250FIX", 0},
      {"21:1/100.0", "21:1/100.0", "C:\\CORVANE\\FSXNET.NA", "FSXSECRET", 2},
  };
  ConfigBytes file;
  for (const Uplink& uplink : uplinks) {
    ConfigBytes record(kSize);
    record.Address(kUplinkAddress, uplink.address)
        .Address(kOriginAddress, uplink.origin)
        .Text(kEchoList, uplink.echo_list)
        .Text(kAreafixPassword, uplink.password)
        .Byte(kGroup, uplink.group);
    file.Append(record);
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: plux_make_sample DIR\n";
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    // This creates DIR as well when it is not there, and accepts directories that exist. It has to
    // come before the first WriteTo, as both DIR and MWORK receive files.
    std::filesystem::create_directories(dir / "MWORK");
    SystemFile().WriteTo(dir / "corvane.dat");
    ConferenceFile().WriteTo(dir / "MWORK" / "MCONF.DAT");
    EchoFile().WriteTo(dir / "echos.dat");
    LinkFile().WriteTo(dir / "links.dat");
    UplinkFile().WriteTo(dir / "forward.dat");
  } catch (const std::exception& error) {
    std::cerr << "plux_make_sample: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
