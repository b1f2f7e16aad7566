// forward.dat, the uplinks that areas are requested from: records of 130
// bytes, no header, each decoded into an Uplink and handed to the caller one
// at a time.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/layout.h"
#include "config/node_address.h"
#include "config/read_field.h"

namespace plux {

// Layout of a forward.dat record:
//     0   8  uplink address           97  31  Areafix password
//     8   8  origin address          128   2  group: first byte 0 = A
//    16  81  echo list file name
namespace uplink_record {
inline constexpr size_t kSize = 130;
inline constexpr Field kUplinkAddress{0, 8};
inline constexpr Field kOriginAddress{8, 8};
inline constexpr Field kEchoList{16, 81};
inline constexpr Field kAreafixPassword{97, 31};
inline constexpr Field kGroup{128, 2};
static_assert(kGroup.end() == kSize);
}  // namespace uplink_record

// One decoded uplink. Its texts point into the record being visited and are
// valid only during the visit.
struct Uplink {
  uint64_t record = 0;  // its number in the file, from 1
  NodeAddress address;
  NodeAddress origin;
  std::string_view echo_list;         // all 81 bytes as stored
  std::string_view areafix_password;  // all 31 bytes as stored
  unsigned char group = 0;            // the group byte; 0 is A
};

// Decodes record `number` from its bytes (kSize of them).
inline Uplink DecodeUplink(uint64_t number, std::string_view bytes) {
  using namespace uplink_record;
  return Uplink{
      .record = number,
      .address = DecodeAddress(bytes.data() + kUplinkAddress.offset),
      .origin = DecodeAddress(bytes.data() + kOriginAddress.offset),
      .echo_list = FieldBytes(bytes, kEchoList),
      .areafix_password = FieldBytes(bytes, kAreafixPassword),
      .group = static_cast<unsigned char>(bytes[kGroup.offset]),
  };
}

}  // namespace plux
