#include "check/link_index.h"

#include <algorithm>

namespace plux {

void LinkIndex::OnLink(const Link& link) {
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const uint64_t key = AddressKey(link.address);
  Slot& slot = slots_[IndexOf(key)];
  if (slot.link.record != 0) return;  // the first record of an address counts
  slot = Slot{key, KnownLink{link.record, link.group_flags}};
  ++count_;
}

void LinkIndex::OnProblem(const FileProblem& problem) {
  if (problem.file != ConfigFileId::kLinks) return;
  switch (problem.kind) {
    case FileProblem::Kind::kMissing:
      known_ = false;
      return;
    case FileProblem::Kind::kUnreadable:
      known_ = false;
      failure_.emplace(Failure{problem.record, *problem.error});
      return;
    case FileProblem::Kind::kPartialRecord:  // the complete records are all there
    case FileProblem::Kind::kUnreachable:
      return;
  }
}

void LinkIndex::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.link.record != 0) slots_[IndexOf(slot.key)] = slot;
  }
}

}  // namespace plux
