// Writes a large, realistic configuration for benchmarks, the same for the
// same seed and scale. At scale 1: 9999 conference records, 5000 echo areas
// with 100 set node slots each, 5000 links and 2000 uplinks; smaller scales
// shrink the areas, links and uplinks in proportion.
//
// With --linked the configuration is also consistent across its files: every
// area's nodes and every uplink are addresses of links.dat, each node listed
// once in an area, and every link grants all groups and has both passwords,
// so that plux --check finds almost nothing. All other bytes are the same as
// without it. --unlinked K (with --linked) leaves the last K of those links
// out of links.dat, so that the areas and uplinks that name them have nodes
// without a link record. --paths gives the Path section DOS paths on drive C:
// (netmail, inbound, outbound, bad mail, log and echo list), as a real system
// has; without it they are empty.
//
// --areas N writes N echo areas in place of the scale's (for the memory the
// check takes at many distinct names); all else stays the scale's.
// --zones Z1,Z2,... draws the zones of the addresses (all but the main one)
// from that list in place of 1 to 4; all else stays the same.
//
//   plux_make_config [--scale S] [--seed N] [--linked [--unlinked K]] [--paths] [--areas N]
//                    [--zones LIST] DIR
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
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

struct Generator {
  std::mt19937 random;
  std::vector<int> zones;  // an address's zone is one of these

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

  std::string Address() {
    return std::to_string(
               zones[static_cast<size_t>(Between(0, static_cast<int>(zones.size()) - 1))]) +
           ":" + std::to_string(Between(1, 5000)) + "/" + std::to_string(Between(0, 999)) + "." +
           std::to_string(Between(0, 3) == 0 ? Between(1, 99) : 0);
  }

  std::string Word(size_t min_length, size_t max_length) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
    std::string word;
    const size_t length =
        static_cast<size_t>(Between(static_cast<int>(min_length), static_cast<int>(max_length)));
    for (size_t i = 0; i < length; ++i) word += kLetters[Between(0, sizeof kLetters - 2)];
    return word;
  }

  std::string Sentence(size_t max_length) {
    std::string text = "The " + Word(4, 10) + " BBS * " + Word(3, 12) + " * +44-" + Word(4, 12);
    return text.substr(0, max_length);
  }
};

}  // namespace

int main(int argc, char** argv) {
  double scale = 1.0;
  unsigned seed = 1;
  std::filesystem::path dir;
  bool linked = false;
  int areas = 0;  // echo areas; 0: as the scale says
  int unlinked = 0;
  bool paths = false;
  std::vector<int> zones = {1, 2, 3, 4};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--scale" && i + 1 < argc) {
      scale = std::atof(argv[++i]);
    } else if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::atoi(argv[++i]));
    } else if (arg == "--linked") {
      linked = true;
    } else if (arg == "--areas" && i + 1 < argc) {
      areas = std::atoi(argv[++i]);
    } else if (arg == "--unlinked" && i + 1 < argc) {
      unlinked = std::atoi(argv[++i]);
    } else if (arg == "--zones" && i + 1 < argc) {
      zones.clear();
      for (const char* p = argv[++i]; *p != '\0';) {
        char* end = nullptr;
        const long zone = std::strtol(p, &end, 10);
        if (end == p || zone < 1 || zone > 32767) {
          zones.clear();
          break;
        }
        zones.push_back(static_cast<int>(zone));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (arg == "--paths") {
      paths = true;
    } else {
      dir = arg;
    }
  }
  if (dir.empty() || scale <= 0 || scale > 1 || unlinked < 0 || (unlinked > 0 && !linked) ||
      zones.empty()) {
    std::cerr << "usage: plux_make_config [--scale S (0 < S <= 1)] [--seed N] "
                 "[--linked [--unlinked K]] [--paths] [--areas N] [--zones LIST] DIR\n";
    return 2;
  }
  const auto scaled = [scale](int count) {
    return std::max(1, static_cast<int>(std::lround(count * scale)));
  };
  Generator gen{std::mt19937(seed), zones};
  // The links' addresses for --linked, from a generator of their own, so that
  // every other byte comes out as without --linked.
  Generator link_gen{std::mt19937(seed + 1), zones};
  std::vector<std::string> link_addresses;
  if (linked) {
    std::set<std::string> distinct;
    while (distinct.size() < static_cast<size_t>(scaled(5000))) {
      const std::string address = link_gen.Address();
      if (distinct.insert(address).second) link_addresses.push_back(address);
    }
  }
  // `count` different link addresses, in random order.
  const auto pick_links = [&](size_t count) {
    std::vector<size_t> order(link_addresses.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    count = std::min(count, order.size());
    for (size_t i = 0; i < count; ++i) {
      std::swap(order[i], order[static_cast<size_t>(link_gen.Between(
                              static_cast<int>(i), static_cast<int>(order.size() - 1)))]);
    }
    order.resize(count);
    return order;
  };
  std::filesystem::create_directories(dir / "MWORK");

  using namespace plux;
  ConfigBytes system(system_record::kBytesRead);
  system.Text(system_record::kNode1Path, "")
      .Text(system_record::kSysopName, "Ann Example")
      .Text(system_record::kOriginLine, gen.Sentence(81))
      .Address(system_record::kMainAddress, "2:250/123.0");
  if (paths) {
    system.Text(system_record::kNetMailDirectory, "C:\\FD\\MAIL\\")
        .Text(system_record::kInEchoDirectory, "C:\\FD\\INBOUND\\")
        .Text(system_record::kOutEchoDirectory, "C:\\FD\\OUTBOUND\\")
        .Text(system_record::kBadEchoDirectory, "C:\\CORVANE\\BAD\\")
        .Text(system_record::kLogFileName, "C:\\CORVANE\\CORVANE.LOG")
        .Text(system_record::kEchoListFileName, "C:\\CORVANE\\ECHOLIST.TXT");
  }
  for (size_t k = 0; k < system_record::kAkaCount; ++k) {
    system.Address(system_record::Aka(k), gen.Address());
  }
  system.WriteTo(dir / "corvane.dat");

  ConfigBytes conferences(conference_record::kSize * 9999);
  for (size_t n = 0; n < 9999; ++n) {
    conferences.Text(conference_record::kSize * n + conference_record::kName.offset,
                     gen.Sentence(41));
  }
  conferences.WriteTo(dir / "MWORK" / "MCONF.DAT");

  ConfigBytes echos;
  for (int n = 0; n < (areas > 0 ? areas : scaled(5000)); ++n) {
    ConfigBytes record(echo_record::kSize);
    const std::vector<size_t> nodes = pick_links(echo_record::kSlotCount);
    record.Word(echo_record::kConference, gen.Between(1, 9999))
        .Word(echo_record::kNodeCount, linked ? static_cast<int>(nodes.size()) : 100)
        .Byte(echo_record::kGroup, static_cast<unsigned char>(gen.Between(0, 25)))
        .Text(echo_record::kEchoName, gen.Word(6, 40))
        .Text(echo_record::kOriginLine, gen.Sentence(81))
        .Address(echo_record::kSeenBy, gen.Address());
    for (size_t k = 0; k < echo_record::kSlotCount; ++k) {
      const std::string address = gen.Address();
      if (!linked) {
        record.Address(echo_record::NodeSlot(k), address);
      } else if (k < nodes.size()) {
        record.Address(echo_record::NodeSlot(k), link_addresses[nodes[k]]);
      }
    }
    echos.Append(record);
  }
  echos.WriteTo(dir / "echos.dat");

  ConfigBytes links;
  const int link_records = linked ? std::max(0, scaled(5000) - unlinked) : scaled(5000);
  for (int n = 0; n < scaled(5000); ++n) {
    ConfigBytes record(link_record::kSize);
    const std::string address = gen.Address();
    const std::string areafix = gen.Word(4, 20);
    const std::string pkt = gen.Word(0, 8);
    record.Address(link_record::kNodeAddress, linked ? link_addresses[n] : address)
        .Address(link_record::kOriginAddress, "2:250/123.0")
        .Text(link_record::kAreafixPassword, areafix)
        .Text(link_record::kPktPassword, linked && pkt.empty() ? "PKT" : pkt)
        .Word(link_record::kGroupFlags.offset, gen.Between(0, 65535))
        .Byte(link_record::kArchiveType, static_cast<unsigned char>(gen.Between(0, 4)))
        .Byte(link_record::kRoutingFlag, static_cast<unsigned char>(gen.Between(0, 3)));
    if (linked) record.Text(link_record::kGroupFlags, std::string("\xFF\xFF\xFF\x03", 4));
    // The random values above are drawn for every link, so that leaving some
    // out changes no other byte.
    if (n < link_records) links.Append(record);
  }
  links.WriteTo(dir / "links.dat");

  ConfigBytes uplinks;
  const std::vector<size_t> uplinked = pick_links(static_cast<size_t>(scaled(2000)));
  for (int n = 0; n < scaled(2000); ++n) {
    ConfigBytes record(uplink_record::kSize);
    const std::string address = gen.Address();
    record
        .Address(uplink_record::kUplinkAddress,
                 linked ? link_addresses[uplinked[static_cast<size_t>(n)]] : address)
        .Address(uplink_record::kOriginAddress, "2:250/123.0")
        .Text(uplink_record::kEchoList, "C:\\CORVANE\\" + gen.Word(3, 8) + ".NA")
        .Text(uplink_record::kAreafixPassword, gen.Word(4, 20))
        .Byte(uplink_record::kGroup, static_cast<unsigned char>(gen.Between(0, 25)));
    uplinks.Append(record);
  }
  uplinks.WriteTo(dir / "forward.dat");
  return 0;
}
