#include "export/crashmail_export.h"

#include <algorithm>
#include <string_view>

#include "config/file_names.h"
#include "config/read_field.h"
#include "export/area_node_list.h"
#include "export/echo_tag.h"
#include "export/export_text.h"
#include "export/linux_path.h"
#include "export/own_addresses.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"
#include "rules/address_fault.h"
#include "rules/password_fault.h"

namespace plux {
namespace {

// Nodes on one EXPORT line, for reading: ten of the longest address are far
// below the line CrashMail reads whole.
constexpr size_t kNodesPerExportLine = 10;
static_assert(kNodesPerExportLine * (kAddressBufferSize + 1) + 7 < kCrashMailLimits.line_bytes);

constexpr std::string_view kNoAddress = " is no FidoNet address (zone from 1, no negative word)";

constexpr LeftOutNode kLeftOut{
    " is listed more than once; exported once",
    " is no FidoNet address (zone from 1, no negative word); not exported",
    " has no record in links.dat, so no NODE; not exported",
    " is an address of this system; not exported",
};

}  // namespace

void CrashMailExport::AppendZoneDomain(int zone, std::string& out) {
  if (IsFidoNetZone(zone)) {
    out += "FidoNet";
  } else {
    out += "zone";
    AppendDecimal(zone, out);
  }
}

// Only the first record of an address counts, for its packer too: a later record gets no NODE, so
// its archive type must not bring in a PACKER line. Insert therefore stands first in the
// condition.
void CrashMailExport::IndexLink(const Link& link) {
  if (!IsWritableAddress(link.address)) return;
  if (links_.Insert(AddressKey(link.address), KnownLink{link.record, link.origin}).second &&
      !ArchiveTypeName(link.archive_type).empty()) {
    // The name test above keeps types outside the table away from this shift. Links with types 0
    // and 2 leave binary 101 here, which Packers reads bit by bit.
    packers_used_ |= 1u << link.archive_type;
  }
}

void CrashMailExport::IndexUplink(const Uplink& uplink) {
  if (!IsWritableAddress(uplink.address)) return;
  KnownUplink known{.record = uplink.record};
  const std::string_view password = StoredPassword(uplink.areafix_password);
  std::copy(password.begin(), password.end(), known.password.begin());
  known.password_length = password.size();
  const uint64_t key = AddressKey(uplink.address);
  if (uplinks_.Insert(key, known).second && links_.Find(key) != nullptr) {
    linked_uplinks_.push_back(uplink.address);
  }
}

bool CrashMailExport::ClaimTag(std::string_view tag, uint64_t record) {
  const bool path_area =
      std::any_of(path_tags_.begin(), path_tags_.end(),
                  [&](std::string_view path_tag) { return EqualIgnoringAsciiCase(path_tag, tag); });
  const uint64_t earlier = path_area ? 0 : tags_.FirstWithName(tag, record, *echo_records_);
  if (!path_area && earlier == 0) return true;
  note_ = "area ";
  note_ += tag;
  if (path_area) {
    note_ += ": the name of an area of the Path section";
  } else {
    note_ += ": same name as record ";
    AppendDecimal(earlier, note_);
  }
  note_ += " (letter case ignored); no second AREA";
  out_.Note(kEchoAreaFileName, record, note_);
  return false;
}

void CrashMailExport::OnNode(const Link& link) {
  note_ = "link ";
  AppendAddress(link.address, note_);
  if (!IsWritableAddress(link.address)) {
    out_.Note(kLinkFileName, link.record, note_ + std::string(kNoAddress) + "; no NODE");
    return;
  }
  const uint64_t key = AddressKey(link.address);
  const KnownLink* first = links_.Find(key);
  if (first == nullptr || first->record != link.record) {
    AppendGivenBefore(first != nullptr ? first->record : 0, note_);
    note_ += "; no second NODE";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  if (IsOwn(own_, link.address)) {
    out_.Note(kLinkFileName, link.record, note_ + " is an address of this system; no NODE");
    own_links_.push_back(link.address);
    return;
  }
  const size_t subject = note_.size();
  const auto note = [&](std::string_view text) {
    note_.resize(subject);
    note_ += text;
    out_.Note(kLinkFileName, link.record, note_);
  };

  std::string text;
  const std::string_view packer = ArchiveTypeName(link.archive_type);
  if (packer.empty()) {
    text = ": archive type ";
    AppendDecimal(link.archive_type, text);
    note(text + " is outside its table; its NODE has no packer");
  }
  std::string_view pkt = StoredPassword(link.pkt_password);
  switch (pkt.empty() ? PasswordBytesFault::kNone
                      : PasswordFaultOf(pkt, kCrashMailLimits.password)) {
    case PasswordBytesFault::kOutsidePrintableAscii:
      note(": its PKT password has a character outside printable ASCII; its NODE has none");
      pkt = {};
      break;
    case PasswordBytesFault::kTooLong:
      note(": its PKT password is longer than the 8 characters of a packet header");
      break;
    default:
      break;
  }
  std::string_view flavour;
  switch (link.routing_flag) {
    case 0:
      break;
    case 1:
      flavour = " HOLD";
      break;
    case 2:
      flavour = " DIRECT";
      break;
    case 3:
      flavour = " CRASH";
      break;
    default:
      text = ": routing flag ";
      AppendDecimal(link.routing_flag, text);
      note(text + " is outside its table; no flag");
      break;
  }
  out_.Put("NODE ");
  out_.PutAddress(link.address);
  out_.Put(' ');
  out_.PutQuoted(packer);
  out_.Put(' ');
  out_.PutQuoted(pkt);
  out_.Put(flavour);
  if (out_.EndLine(kLinkFileName, link.record)) routed_.push_back(link.address);

  if (link.origin != NodeAddress{}) {
    if (IsOwn(own_, link.origin)) {
      out_.Put("PKTFROM ");
      out_.PutAddress(link.origin);
      out_.EndLine();
    } else {
      text = ": origin address ";
      AppendAddress(link.origin, text);
      note(text + " is no address of this system; no PKTFROM");
    }
  }

  std::string_view areafix = StoredPassword(link.areafix_password);
  if (!areafix.empty() && PasswordFaultOf(areafix) != PasswordBytesFault::kNone) {
    note(": its Areafix password has a character outside printable ASCII; none written");
    areafix = {};
  }
  std::string groups;
  for (int letter = 0; letter < kGroupFlagCount; ++letter) {
    if (HasGroupFlag(link.group_flags, letter)) groups += static_cast<char>('A' + letter);
  }
  out_.Put("AREAFIXINFO ");
  out_.PutQuoted(areafix);
  out_.Put(' ');
  out_.PutQuoted(groups);
  out_.Put(" \"\" \"\"");
  out_.EndLine(kLinkFileName, link.record);
  if (link.group_flags >> kGroupFlagCount != 0) {
    note(": group flags beyond Z (bits 26 to 31) have no group letter");
  }

  if (const KnownUplink* uplink = uplinks_.Find(key)) {
    const std::string_view password(uplink->password.data(), uplink->password_length);
    if (password.empty()) return;
    if (PasswordFaultOf(password) != PasswordBytesFault::kNone) {
      note_ = "uplink ";
      AppendAddress(link.address, note_);
      note_ += ": its Areafix password has a character outside printable ASCII; no REMOTEAF";
      out_.Note(kUplinkFileName, uplink->record, note_);
    } else {
      out_.Put("REMOTEAF \"AreaFix\" ");
      out_.PutQuoted(password);
      out_.EndLine(kUplinkFileName, uplink->record);
    }
  }
}

void CrashMailExport::BeginFile(ConfigFileId file) {
  if (file == ConfigFileId::kEchoAreas) Routes();
}

// Each route goes by the main address: CrashMail writes the mail of a route
// whose address is in another DOMAIN into a directory of that domain's name
// beside the outbound, which binkd does not scan.
void CrashMailExport::Routes() {
  if (own_.empty()) {
    if (!routed_.empty() || !linked_uplinks_.empty()) {
      out_.Note(kSystemFileName, 1, "no address of this system can be written; no ROUTE");
    }
    return;
  }
  const NodeAddress& main = own_.front();
  const auto route = [&](const NodeAddress* pattern, const NodeAddress& to) {
    out_.Put("ROUTE \"");
    if (pattern != nullptr) {
      out_.PutAddress(*pattern);
    } else {
      out_.Put("*:*/*.*");
    }
    out_.Put("\" \"");
    out_.PutAddress(to);
    out_.Put("\" ");
    out_.PutAddress(main);
    out_.EndLine();
  };
  for (const NodeAddress& link : routed_) route(&link, link);
  // Other netmail: to the first uplink that is a link, else to the boss
  // node of the main address (its node for a point, its net's host for a
  // node).
  const auto uplink = std::find_if(linked_uplinks_.begin(), linked_uplinks_.end(),
                                   [&](const NodeAddress& a) { return !IsOwn(own_, a); });
  if (uplink != linked_uplinks_.end()) {
    out_.Comment("Netmail to anyone else goes to the first uplink that is a link.");
    route(nullptr, *uplink);
  } else if (main.point != 0 || main.node != 0) {
    NodeAddress boss = main;
    if (main.point != 0) {
      boss.point = 0;
    } else {
      boss.node = 0;
    }
    note_ = "no uplink has a record in links.dat: netmail to anyone else goes to ";
    AppendAddress(boss, note_);
    note_ += ", the boss node of the main address";
    out_.Note(kUplinkFileName, 0, note_);
    route(nullptr, boss);
  } else {
    out_.Note(kUplinkFileName, 0,
              "no uplink has a record in links.dat, and the main address is its net's host: no "
              "ROUTE for netmail to anyone else, which goes to the BAD area");
  }
}

void CrashMailExport::OnArea(const EchoArea& area) {
  const std::optional<std::string_view> found = EchoTag(area, "no AREA", out_, note_);
  if (!found) return;
  const std::string_view tag = *found;
  const uint64_t record = area.record;
  const size_t subject = note_.size();
  const auto note = [&](std::string_view text) {
    note_.resize(subject);
    note_ += text;
    out_.Note(kEchoAreaFileName, record, note_);
  };
  if (!ClaimTag(tag, record)) return;
  if (own_.empty()) {
    note(": no address of this system can be written; no AREA");
    return;
  }
  NodeAddress aka = area.seen_by;
  if (!IsOwn(own_, aka)) {
    aka = own_.front();
    std::string text = ": SeenBy address ";
    AppendAddress(area.seen_by, text);
    text += " is no address of this system; the AREA has ";
    AppendAddress(aka, text);
    note(text);
  }
  const std::span<const NodeAddress> nodes = area_nodes_.Listed(
      area, links_, own_links_, std::string_view(note_).substr(0, subject), kLeftOut, out_);
  std::string description;
  if (area.conference >= 1 && area.conference <= ConferenceNames::kHighest && names_ != nullptr) {
    const std::string_view name = names_->Lookup(area.conference);
    if (HasControl(name)) {
      note(": its conference's name has a control character; no DESCRIPTION");
    } else {
      description = ShownAsPcText(name);
    }
  }
  if (const FieldLimit& field = crashmail_limits::kDescription; !Fits(field, description)) {
    std::string text = ": its conference's name is ";
    AppendDecimal(description.size(), text);
    description.resize(Utf8Prefix(description, field.bytes).size());
    text += " bytes in UTF-8, more than the ";
    AppendDecimal(field.bytes, text);
    text += " CrashMail keeps; the DESCRIPTION has the first ";
    AppendDecimal(description.size(), text);
    note(text);
  }
  std::string text;
  if (area.group >= kGroupFlagCount) {
    text = ": group byte ";
    AppendDecimal(area.group, text);
    note(text + " is none of CrashMail's groups A to Z; no GROUP");
  }
  if (const std::string_view origin = ApplyNulRule(area.origin_line); !origin.empty()) {
    text = ": origin line \"";
    AppendShownAsPcText(origin, text);
    note(text + "\" has no CrashMail keyword");
  }

  out_.Put("AREA ");
  out_.PutQuoted(tag);
  out_.Put(' ');
  out_.PutAddress(aka);
  out_.EndLine(kEchoAreaFileName, record);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i % kNodesPerExportLine != 0) {
      out_.Put(' ');
    } else {
      if (i != 0) out_.EndLine(kEchoAreaFileName, record);
      out_.Put("EXPORT ");
    }
    out_.PutAddress(nodes[i]);
  }
  if (!nodes.empty()) out_.EndLine(kEchoAreaFileName, record);
  if (!description.empty()) {
    out_.Put("DESCRIPTION ");
    out_.PutQuoted(description);
    out_.EndLine(kEchoAreaFileName, record);
  }
  if (area.group < kGroupFlagCount) {
    out_.Put("GROUP ");
    out_.Put(GroupLetterCode(area.group));
    out_.EndLine();
  }
}

void CrashMailExport::OnUplink(const Uplink& uplink) {
  note_ = "uplink ";
  AppendAddress(uplink.address, note_);
  const size_t subject = note_.size();
  const auto note = [&](std::string_view text) {
    note_.resize(subject);
    note_ += text;
    out_.Note(kUplinkFileName, uplink.record, note_);
  };
  if (!IsWritableAddress(uplink.address)) {
    note(std::string(kNoAddress) + "; no AREALIST");
    return;
  }
  const uint64_t key = AddressKey(uplink.address);
  const KnownUplink* first = uplinks_.Find(key);
  if (first == nullptr || first->record != uplink.record) {
    std::string text;
    AppendGivenBefore(first != nullptr ? first->record : 0, text);
    note(text + "; no second AREALIST");
    return;
  }
  const KnownLink* link = links_.Find(key);
  if (link == nullptr) {
    note(" has no record in links.dat, so no NODE; no AREALIST");
    return;
  }
  if (IsOwn(own_links_, uplink.address)) {
    note(" is an address of this system; no AREALIST");
    return;
  }
  const std::string_view dos = ApplyNulRule(uplink.echo_list);
  const LinuxPath path =
      ExportPath(dos, files_, source_.directory, kCrashMailLimits, crashmail_limits::kAreaPath);
  if (!path.path) {
    std::string text = ": echo list file";
    if (!dos.empty()) {
      text += ' ';
      AppendShownAsPcText(dos, text);
    }
    note(text + " " + path.reason + "; no AREALIST");
    return;
  }
  if (uplink.origin != NodeAddress{} && uplink.origin != link->origin) {
    std::string text = ": origin address ";
    AppendAddress(uplink.origin, text);
    text += " is not its link's; CrashMail has one for the node (PKTFROM)";
    note(text);
  }
  const bool has_group = uplink.group < kGroupFlagCount;
  if (!has_group) {
    std::string text = ": group byte ";
    AppendDecimal(uplink.group, text);
    note(text + " is none of CrashMail's groups A to Z; no GROUP");
  }
  out_.Put("AREALIST ");
  out_.PutAddress(uplink.address);
  out_.Put(' ');
  out_.PutQuoted(*path.path);
  if (has_group) {
    out_.Put(" GROUP ");
    out_.Put(GroupLetterCode(uplink.group));
  }
  out_.Put(" FORWARD");
  out_.EndLine(kUplinkFileName, uplink.record);
}

}  // namespace plux
