// links.dat, the nodes this system links with: records of 64 bytes, no
// header, each decoded into a Link and handed to the caller one at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/layout.h"
#include "config/node_address.h"
#include "config/read_field.h"

namespace plux {

// Layout of a links.dat record:
//     0   8  node address             56   4  group flags, bit k = letter k
//     8   8  origin address           60   2  archive type: first byte
//    16  31  Areafix password         62   2  routing flag: first byte
//    47   9  PKT password
namespace link_record {
inline constexpr size_t kSize = 64;
inline constexpr Field kNodeAddress{0, 8};
inline constexpr Field kOriginAddress{8, 8};
inline constexpr Field kAreafixPassword{16, 31};
inline constexpr Field kPktPassword{47, 9};
inline constexpr Field kGroupFlags{56, 4};
inline constexpr Field kArchiveType{60, 2};
inline constexpr Field kRoutingFlag{62, 2};
static_assert(kRoutingFlag.end() == kSize);
}  // namespace link_record

// One decoded link. Its texts point into the record being visited and are
// valid only during the visit.
struct Link {
  uint64_t record = 0;  // its number in the file, from 1
  NodeAddress address;
  NodeAddress origin;
  std::string_view areafix_password;  // all 31 bytes as stored
  std::string_view pkt_password;      // all 9 bytes as stored
  uint32_t group_flags = 0;           // bit k: the node has group letter k
  unsigned char archive_type = 0;
  unsigned char routing_flag = 0;
};

// Decodes record `number` from its bytes (kSize of them).
inline Link DecodeLink(uint64_t number, std::string_view bytes) {
  using namespace link_record;
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  const size_t flags = kGroupFlags.offset;
  return Link{
      .record = number,
      .address = DecodeAddress(bytes.data() + kNodeAddress.offset),
      .origin = DecodeAddress(bytes.data() + kOriginAddress.offset),
      .areafix_password = FieldBytes(bytes, kAreafixPassword),
      .pkt_password = FieldBytes(bytes, kPktPassword),
      .group_flags = static_cast<uint32_t>(byte(flags)) |
                     static_cast<uint32_t>(byte(flags + 1)) << 8 |
                     static_cast<uint32_t>(byte(flags + 2)) << 16 |
                     static_cast<uint32_t>(byte(flags + 3)) << 24,
      .archive_type = byte(kArchiveType.offset),
      .routing_flag = byte(kRoutingFlag.offset),
  };
}

}  // namespace plux
