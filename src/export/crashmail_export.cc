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
#include "export/packers.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"

namespace plux {
namespace {

using namespace system_record;

// Zones 1 to 6 are FidoNet's: their addresses get its domain.
constexpr bool IsFidoNetZone(int zone) { return zone >= 1 && zone <= 6; }

// Nodes on one EXPORT line: CrashMail reads a line of little more than a
// thousand characters, and a hundred nodes are more.
constexpr size_t kNodesPerExportLine = 10;

constexpr std::string_view kNoAddress = " is no FidoNet address (zone from 1, no negative word)";

constexpr LeftOutNode kLeftOut{
    " is listed more than once; exported once",
    " is no FidoNet address (zone from 1, no negative word); not exported",
    " has no record in links.dat, so no NODE; not exported",
};

void AppendZoneDomain(int zone, std::string& out) {
  if (IsFidoNetZone(zone)) {
    out += "FidoNet";
  } else {
    out += "zone";
    AppendDecimal(zone, out);
  }
}

}  // namespace

void CrashMailExport::IndexLink(const Link& link) {
  if (!IsWritableAddress(link.address)) return;
  if (links_.Insert(AddressKey(link.address), KnownLink{link.record, link.origin}).second &&
      !ArchiveTypeName(link.archive_type).empty()) {
    packers_used_ |= 1u << link.archive_type;
  }
}

void CrashMailExport::IndexUplink(const Uplink& uplink) {
  if (!IsWritableAddress(uplink.address)) return;
  KnownUplink known{.record = uplink.record};
  const std::string_view password = StoredPassword(uplink.areafix_password);
  std::copy(password.begin(), password.end(), known.password.begin());
  known.password_length = password.size();
  uplinks_.Insert(AddressKey(uplink.address), known);
}

// The one place a password is written: quoted, "" for none.
void CrashMailExport::Password(std::string_view password, std::string& out) const {
  AppendQuoted(password, out);
}

void CrashMailExport::OnSystem(const SystemRecord& system) {
  out_.Header("A CrashMail II configuration, for crashmail SETTINGS FILE.", source_);
  out_.Comment("The configuration names no message base for an echo area (its messages");
  out_.Comment("went to the BBS conference its DESCRIPTION names), so each AREA is");
  out_.Comment("pass-through: give it a messagebase and path where its mail is to be read.");

  const std::string_view sysop = system.Text(kSysopName);
  note_ = "sysop name \"";
  AppendShownAsPcText(sysop, note_);
  note_ += "\"";
  if (sysop.empty()) {
    out_.Note(kSystemFileName, 1, "sysop name is empty; no SYSOP line");
  } else if (HasControl(sysop)) {
    out_.Note(kSystemFileName, 1, note_ + " has a control character; no SYSOP line");
  } else {
    if (sysop.size() > 36) {  // one character a byte
      out_.Note(kSystemFileName, 1,
                note_ + " is longer than the 36 characters CrashMail gives it in messages");
    }
    line_ = "SYSOP ";
    AppendQuotedPcText(sysop, line_);
    out_.Line(line_);
  }
  Paths(system);
  if (const std::string_view origin = system.Text(kOriginLine); !origin.empty()) {
    note_ = "origin line \"";
    AppendShownAsPcText(origin, note_);
    note_ += "\" has no CrashMail keyword";
    out_.Note(kSystemFileName, 1, note_);
  }
  if (const std::string_view list = system.Text(kEchoListFileName); !list.empty()) {
    note_ = "EchoList filename ";
    AppendShownAsPcText(list, note_);
    note_ += " has no CrashMail keyword; crashexport writes such lists";
    out_.Note(kSystemFileName, 1, note_);
  }
  Packers(system);
  Addresses(system);
  SpecialAreas(system);
}

void CrashMailExport::Paths(const SystemRecord& system) {
  struct PathLine {
    Field field;
    std::string_view label;
    std::string_view keyword;
  };
  static constexpr PathLine kLines[] = {
      {kLogFileName, "LogFile filename", "LOGFILE"},
      {kInEchoDirectory, "InEcho directory", "INBOUND"},
      {kOutEchoDirectory, "OutEcho directory", "OUTBOUND"},
  };
  for (const PathLine& path : kLines) {
    const std::string_view dos = system.Text(path.field);
    const LinuxPath linux_path = MapDosPath(dos, files_, source_.directory);
    if (linux_path.path) {
      line_.assign(path.keyword);
      line_ += ' ';
      AppendQuoted(*linux_path.path, line_);
      out_.Line(line_);
      continue;
    }
    note_.assign(path.label);
    if (!dos.empty()) {
      note_ += ' ';
      AppendShownAsPcText(dos, note_);
    }
    note_ += ' ';
    note_ += linux_path.reason;
    note_ += "; no ";
    note_ += path.keyword;
    note_ += " line";
    out_.Note(kSystemFileName, 1, note_);
  }
}

void CrashMailExport::Packers(const SystemRecord& system) {
  for (size_t type = 0; type < kLinuxPackers.size(); ++type) {
    if ((packers_used_ >> type & 1u) == 0) continue;
    const LinuxPacker& packer = kLinuxPackers[type];
    note_.assign(kArchiverNames[type]);
    note_ += " on DOS: \"";
    AppendShownAsPcText(system.archiver(type, false), note_);
    note_ += "\" and \"";
    AppendShownAsPcText(system.archiver(type, true), note_);
    note_ += "\"; here Debian's ";
    note_ += packer.packages;
    out_.Comment(note_);
    line_ = "PACKER ";
    AppendQuoted(packer.name, line_);
    std::string command;
    for (const std::string_view text : {packer.pack, packer.unpack}) {
      command.clear();
      AppendPackerCommand(text, kCrashMailPlaceholders, command);
      line_ += ' ';
      AppendQuoted(command, line_);
    }
    command.clear();
    AppendCrashMailRecognition(packer, command);
    line_ += ' ';
    AppendQuoted(command, line_);
    out_.Line(line_);
  }
}

void CrashMailExport::Addresses(const SystemRecord& system) {
  own_ = OwnAddresses(system, out_);
  for (const NodeAddress& address : own_) {
    if (!IsFidoNetZone(address.zone) && std::find(domain_zones_.begin(), domain_zones_.end(),
                                                  address.zone) == domain_zones_.end()) {
      domain_zones_.push_back(address.zone);
      note_ = "Zone ";
      AppendDecimal(address.zone, note_);
      note_ += " is not FidoNet's (zones 1 to 6): its domain is named ";
      AppendZoneDomain(address.zone, note_);
      note_ += " here; give it its network's name.";
      out_.Comment(note_);
    }
    line_ = "AKA ";
    AppendAddress(address, line_);
    line_ += "\nDOMAIN \"";
    AppendZoneDomain(address.zone, line_);
    line_ += '"';
    out_.Line(line_);
  }
}

void CrashMailExport::SpecialAreas(const SystemRecord& system) {
  struct SpecialArea {
    Field field;
    std::string_view label;
    std::string_view keyword;
    std::string_view tag;
  };
  static constexpr SpecialArea kAreas[] = {
      {kNetMailDirectory, "NetMail directory", "NETMAIL", "NETMAIL"},
      {kBadEchoDirectory, "BadEcho directory", "AREA", "BAD"},
  };
  std::string netmail_path;  // a DOS path: its letter case does not matter
  for (const SpecialArea& area : kAreas) {
    const std::string_view dos = system.Text(area.field);
    note_.assign(area.label);
    if (!dos.empty()) {
      note_ += ' ';
      AppendShownAsPcText(dos, note_);
    }
    const LinuxPath linux_path = MapDosPath(dos, files_, source_.directory);
    if (!linux_path.path) {
      note_ += ' ';
      note_ += linux_path.reason;
    } else if (own_.empty()) {
      note_ += ": no address of this system can be written";
    } else if (EqualIgnoringAsciiCase(*linux_path.path, netmail_path)) {
      note_ += " is the NetMail directory, and CrashMail refuses two areas with one path";
    } else {
      if (area.tag == "NETMAIL") netmail_path = *linux_path.path;
      path_tags_.push_back(area.tag);  // an echo area of that name would be a second one
      line_.assign(area.keyword);
      line_ += " \"";
      line_ += area.tag;
      line_ += "\" ";
      AppendAddress(own_.front(), line_);
      line_ += " MSG ";
      AppendQuoted(*linux_path.path, line_);
      out_.Line(line_);
      continue;
    }
    note_ += "; no ";
    note_ += area.tag;
    note_ += " area";
    out_.Note(kSystemFileName, 1, note_);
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
    note_ += " is given before in record ";
    AppendDecimal(first != nullptr ? first->record : 0, note_);
    note_ += "; no second NODE";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  const size_t subject = note_.size();
  const auto note = [&](std::string_view text) {
    note_.resize(subject);
    note_ += text;
    out_.Note(kLinkFileName, link.record, note_);
  };

  std::string text;
  std::string_view packer = ArchiveTypeName(link.archive_type);
  if (packer.empty()) {
    text = ": archive type ";
    AppendDecimal(link.archive_type, text);
    note(text + " is outside its table; its NODE has no packer");
  }
  std::string_view pkt = StoredPassword(link.pkt_password);
  if (!IsPrintableAscii(pkt)) {
    note(": its PKT password has a character outside printable ASCII; its NODE has none");
    pkt = {};
  } else if (pkt.size() > 8) {
    note(": its PKT password is longer than the 8 characters of a packet header");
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
  line_ = "NODE ";
  AppendAddress(link.address, line_);
  line_ += ' ';
  AppendQuoted(packer, line_);
  line_ += ' ';
  Password(pkt, line_);
  line_ += flavour;
  out_.Line(line_);

  if (link.origin != NodeAddress{}) {
    if (IsOwn(own_, link.origin)) {
      line_ = "PKTFROM ";
      AppendAddress(link.origin, line_);
      out_.Line(line_);
    } else {
      text = ": origin address ";
      AppendAddress(link.origin, text);
      note(text + " is no address of this system; no PKTFROM");
    }
  }

  std::string_view areafix = StoredPassword(link.areafix_password);
  if (!IsPrintableAscii(areafix)) {
    note(": its Areafix password has a character outside printable ASCII; none written");
    areafix = {};
  }
  line_ = "AREAFIXINFO ";
  Password(areafix, line_);
  line_ += " \"";
  for (int letter = 0; letter < kGroupFlagCount; ++letter) {
    if (HasGroupFlag(link.group_flags, letter)) line_ += static_cast<char>('A' + letter);
  }
  line_ += "\" \"\" \"\"";
  out_.Line(line_);
  if (link.group_flags >> kGroupFlagCount != 0) {
    note(": group flags beyond Z (bits 26 to 31) have no group letter");
  }

  if (const KnownUplink* uplink = uplinks_.Find(key)) {
    const std::string_view password(uplink->password.data(), uplink->password_length);
    if (!IsPrintableAscii(password)) {
      note_ = "uplink ";
      AppendAddress(link.address, note_);
      note_ += ": its Areafix password has a character outside printable ASCII; no REMOTEAF";
      out_.Note(kUplinkFileName, uplink->record, note_);
    } else if (!password.empty()) {
      line_ = "REMOTEAF \"AreaFix\" ";
      Password(password, line_);
      out_.Line(line_);
    }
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
  const std::span<const NodeAddress> nodes =
      area_nodes_.Listed(area, links_, std::string_view(note_).substr(0, subject), kLeftOut, out_);
  std::string_view description;
  if (area.conference >= 1 && area.conference <= ConferenceNames::kHighest && names_ != nullptr) {
    description = names_->Lookup(area.conference);
    if (HasControl(description)) {
      note(": its conference's name has a control character; no DESCRIPTION");
      description = {};
    }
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

  line_ = "AREA ";
  AppendQuoted(tag, line_);
  line_ += ' ';
  AppendAddress(aka, line_);
  out_.Line(line_);
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i % kNodesPerExportLine != 0) {
      out_.Put(' ');
    } else {
      if (i != 0) out_.EndLine();
      out_.Put(std::string_view("EXPORT "));
    }
    out_.PutAddress(nodes[i]);
  }
  if (!nodes.empty()) out_.EndLine();
  if (!description.empty()) {
    line_ = "DESCRIPTION ";
    AppendQuotedPcText(description, line_);
    out_.Line(line_);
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
    std::string text = " is given before in record ";
    AppendDecimal(first != nullptr ? first->record : 0, text);
    note(text + "; no second AREALIST");
    return;
  }
  const KnownLink* link = links_.Find(key);
  if (link == nullptr) {
    note(" has no record in links.dat, so no NODE; no AREALIST");
    return;
  }
  const std::string_view dos = ApplyNulRule(uplink.echo_list);
  const LinuxPath linux_path = MapDosPath(dos, files_, source_.directory);
  if (!linux_path.path) {
    std::string text = ": echo list file";
    if (!dos.empty()) {
      text += ' ';
      AppendShownAsPcText(dos, text);
    }
    note(text + " " + linux_path.reason + "; no AREALIST");
    return;
  }
  if (uplink.origin != NodeAddress{} && uplink.origin != link->origin) {
    std::string text = ": origin address ";
    AppendAddress(uplink.origin, text);
    text += " is not its link's; CrashMail has one for the node (PKTFROM)";
    note(text);
  }
  line_ = "AREALIST ";
  AppendAddress(uplink.address, line_);
  line_ += ' ';
  AppendQuoted(*linux_path.path, line_);
  if (uplink.group < kGroupFlagCount) {
    line_ += " GROUP ";
    line_ += GroupLetterCode(uplink.group);
  } else {
    std::string text = ": group byte ";
    AppendDecimal(uplink.group, text);
    note(text + " is none of CrashMail's groups A to Z; no GROUP");
  }
  line_ += " FORWARD";
  out_.Line(line_);
}

}  // namespace plux
