// The links by address, for the checks of the other files that refer to them
// (an area's nodes, an uplink, a link given twice): built in a pass over
// links.dat before them, or in the walk of a run that reads links.dat anyway.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "config/address_index.h"
#include "config/node_address.h"
#include "config/walk.h"

namespace plux {

// A link as the other files refer to it.
struct KnownLink {
  uint64_t record = 0;  // the first record with this address
  uint32_t group_flags = 0;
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
  const KnownLink* Find(uint64_t key) const { return links_.Find(key); }

 private:
  AddressIndex<KnownLink> links_;
  bool known_ = true;
  std::optional<Failure> failure_;
};

}  // namespace plux
