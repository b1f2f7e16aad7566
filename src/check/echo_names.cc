/*
 * Tells whether an echo name has appeared before. A lookup probes from the fingerprint's slot
 * until it meets the name or an empty slot, which then takes the new entry. Growth places entries
 * again by their stored fingerprints, so it reads nothing from the file.
 */
#include "check/echo_names.h"

#include <algorithm>
#include <cstdint>

#include "config/echo_area.h"
#include "platform/ascii.h"

namespace plux {
namespace {

// FNV-1a over the upper-cased bytes, with a final mix so that the low bits
// that pick a slot depend on every byte.
uint32_t Fingerprint(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<unsigned char>(AsciiUpper(c));
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  return hash;
}

}  // namespace

uint64_t EchoNames::FirstWithName(std::string_view name, uint64_t record, RecordReader& earlier) {
  // Growing before the probe keeps an empty slot for it to end on, and gives a new table its first
  // 64 slots; the 49th name makes them 128, as 4 * 49 exceeds 3 * 64.
  if (4 * (count_ + 1) > 3 * slots_.size()) Grow();
  const uint32_t fingerprint = Fingerprint(name);
  const size_t mask = slots_.size() - 1;
  size_t at = SlotOf(fingerprint);
  for (; slots_[at].record != 0; at = (at + 1) & mask) {
    if (slots_[at].fingerprint != fingerprint) continue;
    char stored[echo_record::kEchoName.length];
    earlier.ReadAgain(slots_[at].record, echo_record::kEchoName, stored);
    const std::string_view earlier_name = ApplyNulRule(std::string_view(stored, sizeof stored));
    if (EqualIgnoringAsciiCase(earlier_name, name)) return slots_[at].record;
  }
  // Cast to 32 bits, record 2^32 would become 0, the mark of an empty slot.
  if (record > UINT32_MAX) return 0;
  slots_[at] = Slot{fingerprint, static_cast<uint32_t>(record)};
  ++count_;
  return 0;
}

void EchoNames::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.record == 0) continue;
    size_t at = SlotOf(slot.fingerprint);
    while (slots_[at].record != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace plux
