// The AREAS.BBS export: the classic area list many tossers and BBS programs
// import. Its first line that is no comment is "origin ! sysop"; then one line
// per echo area: a pass-through path ("#" and the tag, as CrashMail's
// crashexport writes one), the tag and the nodes that have a link record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/address_index.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/walk.h"
#include "export/area_node_list.h"
#include "export/export_writer.h"
#include "rules/echo_names.h"

namespace plux {

// Written from a pass of links.dat (IndexLink for each link), then a walk of
// the system record and the echo areas.
class AreasBbsExport final : public ConfigVisitor {
 public:
  AreasBbsExport(BufferedWriter& out, const ExportSource& source)
      : out_(out, kAreasBbsLimits), source_(source) {}

  void IndexLink(const Link& link);
  void OnSystem(const SystemRecord& system) override;
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    if (file == ConfigFileId::kEchoAreas) echo_records_ = &reader;
  }
  void OnArea(const EchoArea& area) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

  const ExportWriter& writer() const { return out_; }

 private:
  ExportWriter out_;
  ExportSource source_;
  AddressIndex<uint64_t> links_;          // address: its first record
  EchoNames tags_;                        // the first record of each tag written
  RecordReader* echo_records_ = nullptr;  // while echos.dat is walked
  AreaNodeList area_nodes_;
  std::vector<NodeAddress> own_;  // the system's addresses: no area's nodes
  std::string line_;
  std::string note_;
};

}  // namespace plux
