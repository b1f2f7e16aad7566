// The CrashMail II export: a complete crashmail.prefs. The system's sysop,
// log file (and beside it the statistics and the duplicate file), inbound
// and outbound, the packers its links use, its addresses (AKA and DOMAIN),
// the netmail and bad-mail areas, a NODE block and a ROUTE for every link,
// a ROUTE for other netmail, an AREA for every echo area with the nodes that
// have a NODE, and an AREALIST for every uplink that has one.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "config/address_index.h"
#include "config/codes.h"
#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "config/walk.h"
#include "export/area_node_list.h"
#include "export/export_writer.h"
#include "export/linux_path.h"
#include "platform/dos_names.h"
#include "rules/echo_names.h"

namespace plux {

// CrashMail reads its configuration in order and refuses a name it has not
// read yet: a NODE's packer, an AREA's AKA, an EXPORT's or AREALIST's node.
// So the export is written from two passes and a walk: IndexLink for each
// link and IndexUplink for each uplink first; then OnSystem, OnNode for each
// link (a walk of links.dat before the echo areas), BeginFile of echos.dat
// (the routes), OnConferences, OnArea for each echo area and OnUplink for
// each uplink.
class CrashMailExport final : public ConfigVisitor {
 public:
  // Paths are mapped through `files` and made absolute against the source's
  // directory.
  CrashMailExport(BufferedWriter& out, const DosFileSystem& files, const ExportSource& source)
      : out_(out, kCrashMailLimits), files_(files), source_(source) {}

  void IndexLink(const Link& link);
  void IndexUplink(const Uplink& uplink);

  void OnSystem(const SystemRecord& system) override;
  void OnNode(const Link& link);
  // The names must stay valid until the last area.
  void OnConferences(const ConferenceNames& names) override { names_ = &names; }
  // Before the echo areas: the ROUTE lines, one for each NODE written.
  void BeginFile(ConfigFileId file) override;
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    if (file == ConfigFileId::kEchoAreas) echo_records_ = &reader;
  }
  void OnArea(const EchoArea& area) override;
  void OnUplink(const Uplink& uplink) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

  const ExportWriter& writer() const { return out_; }

 private:
  struct KnownLink {
    uint64_t record = 0;  // the first links.dat record with the address
    NodeAddress origin;
  };
  struct KnownUplink {
    uint64_t record = 0;  // the first forward.dat record with the address
    std::array<char, uplink_record::kAreafixPassword.length> password{};
    size_t password_length = 0;
  };

  // "FidoNet" for FidoNet's zones, else "zoneN".
  static void AppendZoneDomain(int zone, std::string& out);
  // The path `dos` of the Path section (`label`) as the line for `field`
  // takes it, or none, then noted, ending in `consequence`.
  LinuxPath SystemPath(std::string_view label, std::string_view dos, const FieldLimit& field,
                       std::string_view consequence);
  void Paths(const SystemRecord& system);
  // The statistics and duplicate files, in the directory of the log file.
  void BesideTheLog(std::string_view log);
  void Packers(const SystemRecord& system);
  void Addresses(const SystemRecord& system);
  void SpecialAreas(const SystemRecord& system);
  void Routes();
  // Claims `tag` for record `record` of echos.dat; false when an area had it
  // before (an echo area or one of the Path section), then noted.
  bool ClaimTag(std::string_view tag, uint64_t record);
  // `nodes` without the links at our own addresses, each a note on record
  // `record` opened by the first `subject` bytes of note_.

  ExportWriter out_;
  const DosFileSystem& files_;
  ExportSource source_;
  AddressIndex<KnownLink> links_;
  AddressIndex<KnownUplink> uplinks_;
  uint32_t packers_used_ = 0;  // bit k: a link uses archive type k
  std::vector<NodeAddress> own_;
  std::vector<NodeAddress> routed_;          // the links given a NODE, in order
  std::vector<NodeAddress> own_links_;       // links at our own addresses: no NODE
  std::vector<NodeAddress> linked_uplinks_;  // uplinks with a link record, in order
  std::vector<int> domain_zones_;            // zones outside FidoNet's given a domain
  const ConferenceNames* names_ = nullptr;
  std::vector<std::string_view> path_tags_;  // the Path section's areas written
  EchoNames tags_;                           // the first record of each echo area's tag
  RecordReader* echo_records_ = nullptr;     // while echos.dat is walked
  AreaNodeList area_nodes_;
  std::string note_;
};

}  // namespace plux
