// The links by address, for the checks of the other files that refer to them
// (an area's nodes, an uplink, a link given twice): built in a pass over
// links.dat before them, or in the walk of a run that reads links.dat anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "config/node_address.h"
#include "config/walk.h"

namespace plux {

// A link as the other files refer to it.
struct KnownLink {
  uint64_t record;  // the first record with this address; 0 in an empty slot
  uint32_t group_flags;
};

// The first link record of each address, filled as links.dat is walked.
class LinkIndex final : public ConfigVisitor {
 public:
  void OnLink(const Link& link) override;
  // A links.dat that is missing or cannot be read whole leaves the links
  // unknown.
  void OnProblem(const FileProblem& problem) override;

  // Whether links.dat was read whole: a node missing from the index is
  // missing from the file only then.
  bool known() const { return known_; }

  // Where reading links.dat for the index failed, if it did: links.dat is
  // then taken as unreadable from that record on (0: not at all), whatever
  // a later reading of it gives, so that every check sees the same file.
  struct Failure {
    uint64_t record;
    FatalError error;
  };
  const std::optional<Failure>& failure() const { return failure_; }

  // The link with this address, or nullptr.
  const KnownLink* Find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[IndexOf(key)];
    return slot.link.record != 0 ? &slot.link : nullptr;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    KnownLink link{0, 0};
  };

  // The slot holding `key`, or the empty one where it belongs.
  size_t IndexOf(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t index = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[index].link.record != 0 && slots_[index].key != key) index = (index + 1) & mask;
    return index;
  }
  void Grow();

  // An open-addressing table, because the echo areas look up every node of
  // every area in it: a power of two of slots, at most half in use.
  std::vector<Slot> slots_;
  size_t count_ = 0;
  bool known_ = true;
  std::optional<Failure> failure_;
};

}  // namespace plux
