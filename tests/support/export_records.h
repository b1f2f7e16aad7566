// Records of links.dat, forward.dat and echos.dat for the export tests, from
// readable values: what a test leaves out is an ordinary record's.
#pragma once

#include <string>
#include <vector>

#include "config/echo_area.h"
#include "config/link.h"
#include "config/uplink.h"
#include "support/config_builder.h"

namespace plux::testing {

struct LinkValues {
  std::string address = {};
  std::string pkt = "PKT";
  unsigned char archive = 0;
  unsigned char routing = 0;
  std::string origin = "2:250/123.0";
  std::string areafix = "FIX";
  std::string flags = std::string("\x07\x00\x00\x00", 4);  // A, B and C
};

inline ConfigBytes LinkBytes(const LinkValues& link) {
  using namespace link_record;
  ConfigBytes bytes(kSize);
  bytes.Address(kNodeAddress, link.address)
      .Text(kPktPassword, link.pkt)
      .Byte(kArchiveType, link.archive)
      .Byte(kRoutingFlag, link.routing)
      .Address(kOriginAddress, link.origin)
      .Text(kAreafixPassword, link.areafix)
      .Text(kGroupFlags, link.flags);
  return bytes;
}

inline ConfigBytes UplinkBytes(const std::string& address, const std::string& echo_list,
                               const std::string& password = "UPFIX", unsigned char group = 1) {
  using namespace uplink_record;
  ConfigBytes bytes(kSize);
  bytes.Address(kUplinkAddress, address)
      .Address(kOriginAddress, "2:250/123.0")
      .Text(kEchoList, echo_list)
      .Text(kAreafixPassword, password)
      .Byte(kGroup, group);
  return bytes;
}

struct AreaValues {
  std::string name = {};
  std::vector<std::string> nodes = {};
  std::string seen_by = "2:250/123.0";
  int conference = 0;
  unsigned char group = 0;
  std::string origin = {};
};

inline ConfigBytes AreaBytes(const AreaValues& area) {
  using namespace echo_record;
  ConfigBytes bytes(kSize);
  bytes.Text(kEchoName, area.name)
      .Word(kConference, area.conference)
      .Word(kNodeCount, static_cast<int>(area.nodes.size()))
      .Byte(kGroup, area.group)
      .Text(kOriginLine, area.origin)
      .Address(kSeenBy, area.seen_by);
  for (size_t k = 0; k < area.nodes.size(); ++k) {
    if (!area.nodes[k].empty()) bytes.Address(NodeSlot(k), area.nodes[k]);
  }
  return bytes;
}

}  // namespace plux::testing
