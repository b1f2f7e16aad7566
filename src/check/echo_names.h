// The echo names seen so far in echos.dat, letter case ignored, in a few
// bytes each whatever their length: a fingerprint of the upper-cased name and
// the record that first had it. When a name's fingerprint meets an earlier
// one, that record's name is read again from the file to tell a repeat from
// two names that share a fingerprint.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "config/walk.h"

namespace plux {

// The first record of each echo name, as fingerprints in an open-addressing
// table: 8 bytes a slot (a 32-bit fingerprint and the record's number), at
// most three quarters of the slots in use. A record numbered past 2^32 - 1
// (in a file of more than 4 TB) is not remembered.
class EchoNames {
 public:
  // The earlier record whose name is `name` (not empty, cut at its first
  // NUL) with letter case ignored, or 0 when there is none; then `name` is
  // remembered as `record`'s. `earlier` reads the earlier records' names.
  uint64_t FirstWithName(std::string_view name, uint64_t record, RecordReader& earlier);

 private:
  struct Slot {
    uint32_t fingerprint = 0;
    uint32_t record = 0;  // 0: empty
  };
  void Grow();
  size_t SlotOf(uint32_t fingerprint) const {
    return static_cast<size_t>(fingerprint * 0x9E3779B1u) & (slots_.size() - 1);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace plux
