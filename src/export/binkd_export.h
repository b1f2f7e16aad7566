// The binkd export: a fragment of binkd's configuration, to be included from
// it ("include FILE"): the system's addresses, its sysop, and one node line
// for every link and every uplink, with the link's PKT password as the
// session password. Nothing else of the configuration is a mailer's.
#pragma once

#include <string>

#include "config/address_index.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "config/walk.h"
#include "export/export_writer.h"

namespace plux {

// Writes the fragment from one walk of the configuration, in file order:
// the system record, then links.dat (a node line per link), then forward.dat
// (a node line per uplink without a link record). The echo areas are not
// visited.
class BinkdExport final : public ConfigVisitor {
 public:
  BinkdExport(BufferedWriter& out, const ExportSource& source)
      : out_(out, kBinkdLimits), source_(source) {}

  void OnSystem(const SystemRecord& system) override;
  void OnLink(const Link& link) override;
  void OnUplink(const Uplink& uplink) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

  const ExportWriter& writer() const { return out_; }

 private:
  void NodeLine(const NodeAddress& address, std::string_view password);

  ExportWriter out_;
  ExportSource source_;
  AddressIndex<uint64_t> links_;    // address: the first links.dat record with it
  AddressIndex<uint64_t> uplinks_;  // address: the first forward.dat record with it
  std::string note_;
};

}  // namespace plux
