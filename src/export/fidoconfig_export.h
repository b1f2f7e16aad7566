// The fidoconfig export: a complete main configuration file of the Husky
// programs (hpt, htick, the editors that read it). The system (sysop, origin,
// addresses), the places and the directories Husky needs beside them, the
// packers its links use, the netmail, bad-mail and dupe areas, a Link block for
// every link (with its uplink's forward requests) and a pass-through EchoArea
// for every echo area with the nodes that have a Link.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
#include "platform/dos_names.h"
#include "rules/echo_names.h"
#include "rules/reader_limits.h"

namespace plux {

// Husky's parser reads its file in order: a Link's packer must be defined
// before it, and an EchoArea's nodes must have a Link above it. So the file
// is written from a walk with passes inside it: OnSystem (which refuses,
// before any byte, a system without an address Husky takes); when the walk is
// about to open echos.dat, IndexLink for each link, IndexUplink for each
// uplink and IndexArea for each area, then BeforeLinks and OnNode for each
// link; then OnConferences, OnArea for each area and OnUplink for each uplink.
class FidoconfigExport final : public ConfigVisitor {
 public:
  // Paths are mapped through `files` and made absolute against the source's
  // directory.
  FidoconfigExport(BufferedWriter& out, const DosFileSystem& files, const ExportSource& source)
      : out_(out, kFidoconfigLimits), files_(files), source_(source) {}

  // Ends the run, before anything is written, when `system` has no address
  // that Husky's programs take: its parser cannot load a file without one.
  static void RefuseWithoutAddress(const SystemRecord& system);

  void OnSystem(const SystemRecord& system) override;
  void IndexLink(const Link& link);
  void IndexUplink(const Uplink& uplink);
  void IndexArea(const EchoArea& area);
  void BeforeLinks();
  void OnNode(const Link& link);
  // The names must stay valid until the last area.
  void OnConferences(const ConferenceNames& names) override { names_ = &names; }
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    if (file == ConfigFileId::kEchoAreas) echo_records_ = &reader;
  }
  void OnArea(const EchoArea& area) override;
  void OnUplink(const Uplink& uplink) override;
  void OnProblem(const FileProblem& problem) override { out_.Problem(problem); }

  const ExportWriter& writer() const { return out_; }

  // The groups of Husky: one bit for each group byte 0 to 255.
  using GroupSet = std::array<uint64_t, 4>;

 private:
  struct KnownLink {
    uint64_t record = 0;   // the first links.dat record with the address
    uint32_t ordinal = 0;  // its place in groups_
  };
  struct KnownUplink {
    uint64_t record = 0;  // the first forward.dat record with the address
    NodeAddress origin;
    unsigned char group = 0;
    std::array<char, uplink_record::kAreafixPassword.length> password{};
    size_t password_length = 0;
    std::array<char, uplink_record::kEchoList.length> echo_list{};
    size_t echo_list_length = 0;
  };

  // A line "KEYWORD TEXT" of a name the configuration holds (the sysop's,
  // the origin), or a note on corvane.dat naming `label`.
  void NameLine(std::string_view keyword, std::string_view label, std::string_view bytes);
  void Addresses(const SystemRecord& system);
  void Paths(const SystemRecord& system);
  void Packers();
  void SpecialAreas();
  void UplinkLines(const Link& link, const KnownUplink& uplink);
  // The EchoArea line begun in line_, with the area's nodes that have a
  // Link; notes on the others begin with `subject` ("area TAG").
  void AreaLine(const EchoArea& area, std::string_view subject);
  // A path line "KEYWORD PATH" (and a comment when the directory does not
  // exist), or a note on corvane.dat naming `label`.
  void PathLine(std::string_view keyword, std::string_view label, std::string_view dos,
                const std::optional<std::string>& path, std::string_view reason);
  // Claims `tag` for record `record` of echos.dat; false when an area had it
  // before, then noted.
  bool ClaimTag(std::string_view tag, uint64_t record);
  bool IsOwnAddress(const NodeAddress& address) const;

  ExportWriter out_;
  const DosFileSystem& files_;
  ExportSource source_;
  std::vector<NodeAddress> own_;
  // Where the system's places are, mapped; empty when they cannot be.
  std::string netmail_directory_;
  std::string bad_directory_;
  // The DOS commands of each archiver (pack, unpack), for the Pack comments.
  std::array<std::string, 2 * kArchiverKinds> dos_archivers_;
  AddressIndex<KnownLink> links_;
  std::vector<GroupSet> groups_;  // for each indexed link: its letters and its areas' groups
  AddressIndex<KnownUplink> uplinks_;
  uint32_t letters_of_every_link_ = ~uint32_t{0};  // the group flags all indexed links have
  // A filter of the links' addresses, one bit of 65,536 for each, before the
  // index: most of an area's nodes in a large configuration have no link.
  static size_t LinkBit(uint64_t key) {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 48);
  }
  bool HasLinkBit(uint64_t key) const {
    const size_t bit = LinkBit(key);
    return (link_filter_[bit / 64] >> (bit % 64) & 1u) != 0;
  }
  std::array<uint64_t, 1024> link_filter_{};
  uint32_t packers_used_ = 0;   // bit k: a link uses archive type k
  uint32_t special_taken_ = 0;  // bit 10 s + d: an echo area has special name s with suffix d
  const ConferenceNames* names_ = nullptr;
  EchoNames tags_;  // the first record of each echo area's tag
  RecordReader* echo_records_ = nullptr;
  AreaNodeList area_nodes_;
  std::string line_;
  std::string note_;
};

}  // namespace plux
