#include "export/binkd_export.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "config/file_names.h"
#include "config/read_field.h"
#include "export/export_text.h"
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
  out_.PutAddress(address);
  out_.Put(" - ");
  if (password.empty()) {
    out_.Put('-');
  } else {
    out_.PutQuoted(password);
  }
  out_.EndLine();
}

void BinkdExport::OnSystem(const SystemRecord& system) {
  out_.Header("A fragment of binkd's configuration, for its \"include\" keyword.", source_);
  out_.Comment("The configuration holds no session password. Each node line carries the");
  out_.Comment("link's PKT password, which both sides already share: binkd takes it as the");
  out_.Comment("session password and for the packet and outbound passwords too; \"-\" where");
  out_.Comment("the link has none. No host is known: give one (or \"*\") where binkd is to");
  out_.Comment("call the node. binkd's own configuration keeps its domain, sysname,");
  out_.Comment("location, nodeinfo and inbound lines.");

  const std::vector<NodeAddress> own = OwnAddresses(system, out_);
  std::vector<int> other_zones;
  for (const NodeAddress& address : own) {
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
    note_ += " not FidoNet's (zones 1 to 6): binkd puts an address";
    out_.Comment(note_);
    out_.Comment("into the domain whose default zone its zone is (domain NAME OUTBOUND ZONE),");
    out_.Comment("else into the first domain.");
  }
  if (!own.empty()) {
    out_.Put("address");
    for (const NodeAddress& address : own) {
      out_.Put(' ');
      out_.PutAddress(address);
    }
    out_.EndLine(kSystemFileName, 1);
  }

  const std::string_view sysop = system.Text(system_record::kSysopName);
  if (sysop.empty()) {
    out_.Note(kSystemFileName, 1, "sysop name is empty; no sysop line");
    return;
  }
  note_ = "sysop name \"";
  AppendShownAsPcText(sysop, note_);
  note_ += '"';
  if (HasControl(sysop)) {
    out_.Note(kSystemFileName, 1,
              note_ + " has a control character, which binkd cannot quote; no sysop line");
    return;
  }
  std::string shown = ShownAsPcText(sysop);
  if (const FieldLimit& field = binkd_limits::kSysop; !Fits(field, shown)) {
    shown.resize(Utf8Prefix(shown, field.bytes).size());
    note_ += " is ";
    AppendDecimal(ShownAsPcText(sysop).size(), note_);
    note_ += " bytes in UTF-8, more than the ";
    AppendDecimal(field.bytes, note_);
    note_ += " binkd keeps; the sysop line has the first ";
    AppendDecimal(shown.size(), note_);
    out_.Note(kSystemFileName, 1, note_);
  }
  out_.Put("sysop ");
  out_.PutQuoted(shown);
  out_.EndLine(kSystemFileName, 1);
}

void BinkdExport::OnLink(const Link& link) {
  note_ = "link ";
  AppendAddress(link.address, note_);
  if (!IsWritableAddress(link.address)) {
    note_ += " is no FidoNet address (zone from 1, no negative word); no node line";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  const auto [first, added] = links_.Insert(AddressKey(link.address), link.record);
  if (!added) {
    note_ += " is given before in record ";
    AppendDecimal(*first, note_);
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
    note_ += " is given before in record ";
    AppendDecimal(*first, note_);
    note_ += "; no second node line";
    out_.Note(kUplinkFileName, uplink.record, note_);
    return;
  }
  if (links_.Find(key) != nullptr) return;  // its link's node line serves
  note_ += " has no record in links.dat, so no PKT password; its node line has none";
  out_.Note(kUplinkFileName, uplink.record, note_);
  NodeLine(uplink.address, {});
}

}  // namespace plux
