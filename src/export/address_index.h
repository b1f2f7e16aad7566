// Small indexes by node address for the exports: a table from an address to
// what a format needs of its record (the link's record number, say), and the
// set of the nodes already met in one echo area. Both are open-addressing
// tables, since every node of every area is looked up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace plux {

// Values of type `Value` by address key (AddressKey), the first one given
// for a key kept.
template <typename Value>
class AddressIndex {
 public:
  // Adds `value` under `key` unless the key is there already. Returns the
  // value kept under the key and whether it is this one.
  std::pair<const Value*, bool> Insert(uint64_t key, const Value& value) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Slot& slot = slots_[IndexOf(key)];
    if (slot.used) return {&slot.value, false};
    slot = Slot{key, true, value};
    ++count_;
    return {&slot.value, true};
  }

  // The value under `key`, or nullptr.
  const Value* Find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[IndexOf(key)];
    return slot.used ? &slot.value : nullptr;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    bool used = false;
    Value value{};
  };

  static size_t Hash(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32);
  }

  // The slot holding `key`, or the empty one where it belongs.
  size_t IndexOf(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t index = Hash(key) & mask;
    while (slots_[index].used && slots_[index].key != key) index = (index + 1) & mask;
    return index;
  }

  void Grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : 2 * slots_.size());
    old.swap(slots_);
    for (Slot& slot : old) {
      if (slot.used) slots_[IndexOf(slot.key)] = std::move(slot);
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
};

// The nodes met in the echo area being written: slots stamped with the
// area's record number, so that nothing is cleared between areas.
class AreaNodes {
 public:
  // Whether `key` was met before in area `record` (from 1); adds it.
  bool SeenBefore(uint64_t key, uint64_t record) {
    size_t slot = Hash(key);
    while (stamps_[slot] == record) {
      if (keys_[slot] == key) return true;
      slot = (slot + 1) % kSlots;
    }
    stamps_[slot] = record;
    keys_[slot] = key;
    return false;
  }

 private:
  static constexpr size_t kSlots = 256;  // more than twice an area's 100 slots
  static size_t Hash(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 56);
  }
  std::array<uint64_t, kSlots> stamps_{};
  std::array<uint64_t, kSlots> keys_{};
};

}  // namespace plux
