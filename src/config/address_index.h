// Small indexes by node address, for the renderers that look up every node
// of every area: a table from an address to what a renderer needs of its
// record (the link's record number, say), and the addresses met in one echo
// area. Memory grows with the links, never with the areas.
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

// The addresses met in one echo area: a filter of 8192 bits before the
// list of them, since nearly every node is new to its area and its bit says
// so at once.
class AreaAddresses {
 public:
  // How often an address has been added since the area began, this time
  // included.
  enum class Seen { kOnce, kTwice, kMore };

  void BeginArea() {
    filter_.fill(0);
    repeated_.fill(false);
    count_ = 0;
  }

  // Adds `key` (AddressKey) to the area; an area has at most 100 slots.
  Seen Add(uint64_t key) {
    const unsigned bit = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 51);
    uint64_t& word = filter_[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if ((word & mask) != 0) {
      for (size_t i = 0; i < count_; ++i) {
        if (keys_[i] != key) continue;
        const bool second = !repeated_[i];
        repeated_[i] = true;
        return second ? Seen::kTwice : Seen::kMore;
      }
    }
    word |= mask;
    keys_[count_] = key;
    ++count_;
    return Seen::kOnce;
  }

 private:
  static constexpr size_t kMostAddresses = 100;  // an area's slots
  std::array<uint64_t, 128> filter_{};
  std::array<uint64_t, kMostAddresses> keys_{};
  std::array<bool, kMostAddresses> repeated_{};
  size_t count_ = 0;
};

}  // namespace plux
