// The binkd export: a complete binkd.cfg, which binkd runs on as it stands:
// the outbound as the one domain, the system's addresses, its names, the
// inbound, and one node line for every link and every uplink that is not
// one of the system's own addresses, with the link's PKT password as the
// session password; binkd's defaults for the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/address_index.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "config/walk.h"
#include "export/export_writer.h"
#include "platform/dos_names.h"

namespace plux {

// Writes the configuration from one walk, in file order: the system record,
// then links.dat (a node line per link), then forward.dat (a node line per
// uplink without a link record), and the closing comments at its end. The
// echo areas are not visited.
class BinkdExport final : public ConfigVisitor {
 public:
  // Paths are mapped through `files` and made absolute against the source's
  // directory.
  BinkdExport(BufferedWriter& out, const DosFileSystem& files, const ExportSource& source)
      : out_(out, kBinkdLimits), files_(files), source_(source) {}

  void OnSystem(const SystemRecord& system) override;
  void OnLink(const Link& link) override;
  void OnUplink(const Uplink& uplink) override;
  void EndFile(ConfigFileId file) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

  const ExportWriter& writer() const { return out_; }

 private:
  void NodeLine(const NodeAddress& address, std::string_view password);
  // An address, in domain fidonet where its zone is not the domain's.
  void PutNodeAddress(const NodeAddress& address);
  // The line "KEYWORD PATH AFTER" for a directory of the Path section, or a
  // note in its place.
  void Directory(const SystemRecord& system, Field field, std::string_view label,
                 std::string_view keyword, std::string_view after);
  // The line "KEYWORD NAME" for a name binkd keeps `limit` of; false when
  // the name is empty or has a control character, then a note on `label`
  // that ends in `instead`.
  bool NameLine(std::string_view keyword, std::string_view label, std::string_view name,
                const FieldLimit& limit, std::string_view instead);
  // Whether `address` is one of the system's own, which then is a note.
  bool OwnAddress(const NodeAddress& address, std::string_view file, uint64_t record);

  ExportWriter out_;
  const DosFileSystem& files_;
  ExportSource source_;
  std::vector<NodeAddress> own_;
  int domain_zone_ = 0;             // the default zone of domain fidonet
  AddressIndex<uint64_t> links_;    // address: the first links.dat record with it
  AddressIndex<uint64_t> uplinks_;  // address: the first forward.dat record with it
  std::string note_;
};

}  // namespace plux
