// The AREAS.BBS export: the classic area list many tossers and BBS programs
// import. Its first line that is no comment is "origin ! sysop"; then one line
// per echo area: a pass-through path ("#" and the tag, as CrashMail's
// crashexport writes one), the tag and the nodes that have a link record.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/walk.h"
#include "config/address_index.h"
#include "export/area_node_list.h"
#include "export/export_writer.h"

namespace plux {

// Written from a pass of links.dat (IndexLink for each link), then a walk of
// the system record and the echo areas.
class AreasBbsExport final : public ConfigVisitor {
 public:
  AreasBbsExport(BufferedWriter& out, const ExportSource& source)
      : out_(out, ";"), source_(source) {}

  void IndexLink(const Link& link);
  void OnSystem(const SystemRecord& system) override;
  void OnArea(const EchoArea& area) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

 private:
  ExportWriter out_;
  ExportSource source_;
  AddressIndex<uint64_t> links_;                    // address: its first record
  std::unordered_map<std::string, uint64_t> tags_;  // upper-cased tag: its record
  AreaNodeList area_nodes_;
  std::string line_;
  std::string note_;
};

}  // namespace plux
