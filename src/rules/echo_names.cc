#include "rules/echo_names.h"

#include <algorithm>
#include <cstdint>

#include "config/echo_area.h"
#include "platform/ascii.h"

namespace plux {
namespace {

// FNV-1a over the upper-cased bytes, with a final mix so that the high bits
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

// Slots for `names` names at seven eighths of them in use.
size_t SlotsFor(uint64_t names) {
  return static_cast<size_t>(std::max<uint64_t>(64, names + names / 7 + 1));
}

}  // namespace

uint64_t EchoNames::FirstWithName(std::string_view name, uint64_t record, RecordReader& earlier) {
  if (size_ == 0) {
    Resize(SlotsFor(std::min(earlier.RecordCount(), kMadeFor)));
  } else if (8 * (count_ + 1) > 7 * size_) {
    Resize(2 * size_);
  }
  const uint32_t fingerprint = Fingerprint(name);
  size_t at = SlotOf(fingerprint);
  for (; slots_[at].record != 0; at = at + 1 == size_ ? 0 : at + 1) {
    if (slots_[at].fingerprint != fingerprint) continue;
    char stored[echo_record::kEchoName.length];
    earlier.ReadAgain(slots_[at].record, echo_record::kEchoName, stored);
    const std::string_view earlier_name = ApplyNulRule(std::string_view(stored, sizeof stored));
    if (EqualIgnoringAsciiCase(earlier_name, name)) return slots_[at].record;
  }
  if (record > UINT32_MAX) return 0;
  slots_[at] = Slot{fingerprint, static_cast<uint32_t>(record)};
  ++count_;
  return 0;
}

void EchoNames::Resize(size_t slots) {
  std::unique_ptr<Slot[]> old = std::move(slots_);
  const size_t old_size = size_;
  slots_ = std::make_unique<Slot[]>(slots);
  size_ = slots;
  for (size_t i = 0; i < old_size; ++i) {
    if (old[i].record == 0) continue;
    size_t at = SlotOf(old[i].fingerprint);
    while (slots_[at].record != 0) at = at + 1 == size_ ? 0 : at + 1;
    slots_[at] = old[i];
  }
}

}  // namespace plux
