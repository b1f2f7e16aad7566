#include "export/binkd_export.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "config/file_names.h"
#include "config/read_field.h"
#include "export/export_text.h"
#include "export/linux_path.h"
#include "export/own_addresses.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"
#include "rules/address_fault.h"
#include "rules/password_fault.h"

namespace plux {
namespace {

// Why binkd cannot take `fault`'s password as a node's password.
std::string_view PasswordFaultText(PasswordBytesFault fault) {
  switch (fault) {
    case PasswordBytesFault::kOutsidePrintableAscii:
      return "a character outside printable ASCII";
    case PasswordBytesFault::kSeparator:
      return "a comma, which binkd reads as a separator";
    case PasswordBytesFault::kLeadingDash:
      return "a \"-\" first, which binkd reads as an option or none";
    case PasswordBytesFault::kTooLong:
    case PasswordBytesFault::kNone:
      break;
  }
  return {};
}

}  // namespace

// The one place a node line is written: its address, no host, and its
// password quoted, or "-" for none.
void BinkdExport::NodeLine(const NodeAddress& address, std::string_view password) {
  out_.Put("node ");
  PutNodeAddress(address);
  out_.Put(" - ");
  if (password.empty()) {
    out_.Put('-');
  } else {
    out_.PutQuoted(password);
  }
  out_.EndLine();
}

void BinkdExport::PutNodeAddress(const NodeAddress& address) {
  out_.PutAddress(address);
  // binkd puts an address of a zone that is no domain's default zone into
  // the first domain, with a warning: the address names it.
  if (address.zone != domain_zone_) out_.Put("@fidonet");
}

void BinkdExport::OnSystem(const SystemRecord& system) {
  out_.Header("A binkd configuration, for binkd FILE in place of /etc/binkd/binkd.cfg.", source_);
  out_.Comment("The configuration holds no session password. Each node line carries the");
  out_.Comment("link's PKT password, which both sides already share: binkd takes it as the");
  out_.Comment("session password and for the packet and outbound passwords too; \"-\" where");
  out_.Comment("the link has none. No host is known: give one (or \"*\") where binkd is to");
  out_.Comment("call the node. The inbound and outbound are CrashMail's INBOUND and");
  out_.Comment("OUTBOUND; the ports, timeouts and logging are binkd's defaults.");

  own_ = OwnAddresses(system, out_);
  if (own_.empty()) {
    out_.Note(kSystemFileName, 1, "no address of this system can be written; no domain line");
  } else {
    domain_zone_ = own_.front().zone;
    std::string zone = " ";
    AppendDecimal(domain_zone_, zone);
    Directory(system, system_record::kOutEchoDirectory, "OutEcho directory", "domain fidonet",
              zone);
  }
  out_.Comment("CrashMail writes the mail of another zone beside the outbound (OUTBOUND.zzz,");
  out_.Comment("zzz the zone in hex), since its routes go by the main address: binkd finds");
  out_.Comment("it there in domain fidonet, which such an address names (@fidonet).");
  std::vector<int> other_zones;
  for (const NodeAddress& address : own_) {
    if (!IsFidoNetZone(address.zone) &&
        std::find(other_zones.begin(), other_zones.end(), address.zone) == other_zones.end()) {
      other_zones.push_back(address.zone);
    }
  }
  if (!other_zones.empty()) {
    note_ = other_zones.size() == 1 ? "Zone" : "Zones";
    for (size_t i = 0; i < other_zones.size(); ++i) {
      note_ += i == 0 ? " " : i + 1 == other_zones.size() ? " and " : ", ";
      AppendDecimal(other_zones[i], note_);
    }
    note_ += other_zones.size() == 1 ? " is" : " are";
    note_ += " not FidoNet's (zones 1 to 6), and in domain fidonet here all the same.";
    out_.Comment(note_);
  }
  if (!own_.empty()) {
    out_.Put("address");
    for (const NodeAddress& address : own_) {
      out_.Put(' ');
      PutNodeAddress(address);
    }
    out_.EndLine(kSystemFileName, 1);
  }

  const std::string_view sysop = system.Text(system_record::kSysopName);
  // The system's name is its origin line, else its sysop's.
  const std::string_view origin = system.Text(system_record::kOriginLine);
  if (!NameLine("sysname", "origin line", origin, binkd_limits::kSysname,
                "the sysname is the sysop name") &&
      !NameLine("sysname", "sysop name", sysop, binkd_limits::kSysname, "no sysname line")) {
    out_.Note(kSystemFileName, 1, "origin line and sysop name are empty; no sysname line");
  }
  out_.Comment("The configuration holds no location, which binkd wants: give yours.");
  out_.Line("location \"Unknown\"");
  if (!NameLine("sysop", "sysop name", sysop, binkd_limits::kSysop, "no sysop line") &&
      sysop.empty()) {
    out_.Note(kSystemFileName, 1, "sysop name is empty; no sysop line");
  }
  out_.Line("nodeinfo 115200,TCP,BINKP");
  Directory(system, system_record::kInEchoDirectory, "InEcho directory", "inbound", {});
}

bool BinkdExport::NameLine(std::string_view keyword, std::string_view label, std::string_view name,
                           const FieldLimit& limit, std::string_view instead) {
  if (name.empty()) return false;
  note_.assign(label);
  note_ += " \"";
  AppendShownAsPcText(name, note_);
  note_ += '"';
  if (HasControl(name)) {
    note_ += " has a control character, which binkd cannot quote; ";
    note_ += instead;
    out_.Note(kSystemFileName, 1, note_);
    return false;
  }
  std::string shown = ShownAsPcText(name);
  if (!Fits(limit, shown)) {
    shown.resize(Utf8Prefix(shown, limit.bytes).size());
    note_ += " is ";
    AppendDecimal(ShownAsPcText(name).size(), note_);
    note_ += " bytes in UTF-8, more than the ";
    AppendDecimal(limit.bytes, note_);
    note_ += " binkd keeps; the ";
    note_ += keyword;
    note_ += " line has the first ";
    AppendDecimal(shown.size(), note_);
    out_.Note(kSystemFileName, 1, note_);
  }
  out_.Put(keyword);
  out_.Put(' ');
  out_.PutQuoted(shown);
  out_.EndLine(kSystemFileName, 1);
  return true;
}

void BinkdExport::Directory(const SystemRecord& system, Field field, std::string_view label,
                            std::string_view keyword, std::string_view after) {
  // binkd takes a directory of any length; its line is what is bounded.
  static constexpr FieldLimit kAnyLength{"a directory", kBinkdLimits.line_bytes};
  const std::string_view dos = system.Text(field);
  const LinuxPath linux_path = ExportPath(dos, files_, source_.directory, kBinkdLimits, kAnyLength);
  if (linux_path.path) {
    out_.Put(keyword);
    out_.Put(' ');
    out_.PutQuoted(*linux_path.path);
    out_.Put(after);
    out_.EndLine(kSystemFileName, 1);
    return;
  }
  const std::string consequence =
      "no " + std::string(keyword.substr(0, keyword.find(' '))) + " line";
  out_.Note(kSystemFileName, 1, PathNote(label, dos, linux_path.reason, consequence));
}

bool BinkdExport::OwnAddress(const NodeAddress& address, std::string_view file, uint64_t record) {
  if (!IsOwn(own_, address)) return false;
  note_ += " is an address of this system; no node line";
  out_.Note(file, record, note_);
  return true;
}

void BinkdExport::EndFile(ConfigFileId file) {
  if (file != ConfigFileId::kUplinks) return;
  out_.Comment("Settings of your own (log, pid-file, hosts of the nodes, ...) can stay in a");
  out_.Comment("file of your own, read after these lines and winning over them:");
  out_.Comment("include /etc/binkd/local.cfg");
}

void BinkdExport::OnLink(const Link& link) {
  note_ = "link ";
  AppendAddress(link.address, note_);
  if (!IsWritableAddress(link.address)) {
    note_ += " is no FidoNet address (zone from 1, no negative word); no node line";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  if (OwnAddress(link.address, kLinkFileName, link.record)) return;
  const auto [first, added] = links_.Insert(AddressKey(link.address), link.record);
  if (!added) {
    AppendGivenBefore(*first, note_);
    note_ += "; no second node line";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  std::string_view password = StoredPassword(link.pkt_password);
  if (!password.empty()) {
    if (const PasswordBytesFault fault = PasswordFaultOf(password, kBinkdLimits.password);
        fault != PasswordBytesFault::kNone) {
      note_ += ": its PKT password has ";
      note_ += PasswordFaultText(fault);
      note_ += "; the node line has none";
      out_.Note(kLinkFileName, link.record, note_);
      password = {};
    }
  }
  NodeLine(link.address, password);
}

void BinkdExport::OnUplink(const Uplink& uplink) {
  note_ = "uplink ";
  AppendAddress(uplink.address, note_);
  if (!IsWritableAddress(uplink.address)) {
    note_ += " is no FidoNet address (zone from 1, no negative word); no node line";
    out_.Note(kUplinkFileName, uplink.record, note_);
    return;
  }
  const uint64_t key = AddressKey(uplink.address);
  if (const auto [first, added] = uplinks_.Insert(key, uplink.record); !added) {
    AppendGivenBefore(*first, note_);
    note_ += "; no second node line";
    out_.Note(kUplinkFileName, uplink.record, note_);
    return;
  }
  if (links_.Find(key) != nullptr) return;  // its link's node line serves
  if (OwnAddress(uplink.address, kUplinkFileName, uplink.record)) return;
  note_ += " has no record in links.dat, so no PKT password; its node line has none";
  out_.Note(kUplinkFileName, uplink.record, note_);
  NodeLine(uplink.address, {});
}

}  // namespace plux
