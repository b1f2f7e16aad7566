#include "check/link_index.h"

namespace plux {

void LinkIndex::OnLink(const Link& link) {
  // The first record of an address counts.
  links_.Insert(AddressKey(link.address), KnownLink{link.record, link.group_flags});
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

}  // namespace plux
