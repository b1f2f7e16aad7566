// The echo names seen so far in echos.dat, letter case ignored, in a few
// bytes each whatever their length: a fingerprint of the upper-cased name and
// the record that first had it. When a name's fingerprint meets an earlier
// one, that record's name is read again from the file to tell a repeat from
// two names that share a fingerprint. The check and the exports both find a
// second area of a name through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "config/walk.h"

namespace plux {

// The first record of each echo name, as fingerprints in an open-addressing
// table of 8 bytes a slot (a 32-bit fingerprint and the record's number).
// The table is made once, at the first name, for every record of the open
// file (at most seven eighths of its slots in use, so 9.2 bytes a record), and
// grows only past that (a file of more than kMadeFor records, or one that
// grew while read). A record numbered past 2^32 - 1 (in a file of more than
// 4 TB) is not remembered.
class EchoNames {
 public:
  // The earlier record whose name is `name` (not empty, cut at its first
  // NUL) with letter case ignored, or 0 when there is none; then `name` is
  // remembered as `record`'s. `earlier` reads the earlier records' names.
  uint64_t FirstWithName(std::string_view name, uint64_t record, RecordReader& earlier);

  // The most records the first table is made for: a larger file's table
  // grows with its names, rather than taking its whole size at the start.
  static constexpr uint64_t kMadeFor = uint64_t{1} << 22;

 private:
  struct Slot {
    uint32_t fingerprint = 0;
    uint32_t record = 0;  // 0: empty
  };
  void Resize(size_t slots);
  // The first slot tried: the fingerprint scaled to the table, so any
  // number of slots will do.
  size_t SlotOf(uint32_t fingerprint) const {
    return static_cast<size_t>((uint64_t{fingerprint} * size_) >> 32);
  }

  std::unique_ptr<Slot[]> slots_;
  size_t size_ = 0;
  size_t count_ = 0;
};

}  // namespace plux
