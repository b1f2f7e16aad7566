// echos.dat, the echo areas: records of 976 bytes, no header. Each record is
// decoded into an EchoArea and handed to the caller one at a time, so memory
// stays the same whatever the file's size.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "config/layout.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "config/word16.h"

namespace plux {

// Layout of an echos.dat record:
//     0    2  conference number (signed)
//     2    2  node count (signed)
//     4    2  group: first byte 0 = A; second byte ignored
//     6   81  echo name
//    87   81  origin line
//   168    8  SeenBy address
//   176  800  100 node slots of 8 bytes; slot k (from 1) at 168 + 8k
namespace echo_record {
inline constexpr size_t kSize = 976;
inline constexpr Field kConference{0, 2};
inline constexpr Field kNodeCount{2, 2};
inline constexpr Field kGroup{4, 2};
inline constexpr Field kEchoName{6, 81};
inline constexpr Field kOriginLine{87, 81};
inline constexpr Field kSeenBy{168, 8};
inline constexpr Field kNodeSlots{176, 800};
inline constexpr size_t kSlotCount = 100;
static_assert(kNodeSlots.end() == kSize);
static_assert(kNodeSlots.length == kSlotCount * kNodeAddressSize);

// Node slot `index`, from 0.
constexpr Field NodeSlot(size_t index) { return kNodeSlots.Entry(kNodeAddressSize, index); }
}  // namespace echo_record

// One decoded echo area. Its texts point into the record being visited and
// are valid only during the visit.
struct EchoArea {
  uint64_t record = 0;  // its number in the file, from 1
  int16_t conference = 0;
  int16_t node_count = 0;        // as stored; may lie outside 0 to 100
  unsigned char group = 0;       // the group byte; 0 is A
  std::string_view name;         // all 81 bytes as stored
  std::string_view origin_line;  // all 81 bytes as stored
  NodeAddress seen_by;
  // The slots in use: the first node_count of them, 0 to 100.
  std::span<const NodeAddress> nodes() const { return {slots.data(), slots_used}; }

  std::array<NodeAddress, echo_record::kSlotCount> slots;
  size_t slots_used = 0;
};

// Decodes record `number` from its bytes (kSize of them) into `area`.
inline void DecodeEchoArea(uint64_t number, std::string_view bytes, EchoArea& area) {
  using namespace echo_record;
  area.record = number;
  area.conference = DecodeWord(bytes.data() + kConference.offset);
  area.node_count = DecodeWord(bytes.data() + kNodeCount.offset);
  area.group = static_cast<unsigned char>(bytes[kGroup.offset]);
  area.name = FieldBytes(bytes, kEchoName);
  area.origin_line = FieldBytes(bytes, kOriginLine);
  area.seen_by = DecodeAddress(bytes.data() + kSeenBy.offset);
  // Only the record's own 100 slots exist; a larger stored count reads no
  // further than the last of them.
  area.slots_used = static_cast<size_t>(std::clamp<int>(area.node_count, 0, kSlotCount));
  for (size_t k = 0; k < area.slots_used; ++k) {
    area.slots[k] = DecodeAddress(bytes.data() + NodeSlot(k).offset);
  }
}

}  // namespace plux
