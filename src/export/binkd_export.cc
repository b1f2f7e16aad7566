/*
 * Writes the address, sysop and node lines of a binkd configuration fragment. OnSystem writes the
 * header and the system-wide lines, OnLink a node line for the first record of each writable
 * address, and OnUplink one for an address that links_ does not hold, so links have to be visited
 * before uplinks. A value that binkd could not read is left out with a note, not altered to fit.
 */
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

namespace plux {
namespace {

// Zones 1 to 6 are FidoNet's; binkd's own sample configuration makes fidonet
// a domain of them.
constexpr bool IsFidoNetZone(int zone) { return zone >= 1 && zone <= 6; }

// Why binkd cannot take `password` (stored, not empty) as a node's password,
// or nothing when it can. A comma separates binkd's three passwords; a word
// that begins with "-" is an option of the node line, or alone no password,
// quoted or not.
std::string_view PasswordFault(std::string_view password) {
  // The first test that fails decides the reason, so a password with several faults is reported
  // for one of them.
  if (!IsPrintableAscii(password)) return "a character outside printable ASCII";
  if (password.find(',') != std::string_view::npos)
    return "a comma, which binkd reads as a separator";
  // Only the first character counts: "a-b" passes, "-ab" and a lone "-" do not.
  if (password.starts_with('-')) return "a \"-\" first, which binkd reads as an option or none";
  return {};
}

// The one place a password is written: quoted, or "-" for none.
void AppendPassword(std::string_view password, std::string& out) {
  // An unquoted "-" here always means that there is no password: OnLink replaces a stored password
  // that begins with "-" by an empty one before it calls this.
  if (password.empty()) {
    out += '-';
  } else {
    AppendQuoted(password, out);
  }
}

}  // namespace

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
  if (!own.empty()) {
    line_ = "address";
    for (const NodeAddress& address : own) {
      line_ += ' ';
      AppendAddress(address, line_);
      // A linear search keeps each foreign zone once, in the order of first appearance, however
      // many addresses share it.
      if (!IsFidoNetZone(address.zone) &&
          std::find(other_zones.begin(), other_zones.end(), address.zone) == other_zones.end()) {
        other_zones.push_back(address.zone);
      }
    }
    // line_ already holds the finished address line and waits while note_ builds the comment, so
    // the explanation comes out above the line it explains. Nothing in this block may touch line_.
    if (!other_zones.empty()) {
      note_ = other_zones.size() == 1 ? "Zone" : "Zones";
      for (size_t i = 0; i < other_zones.size(); ++i) {
        // Zones 7, 8 and 9 give a space, then ", ", then " and ", so the text reads "Zones 7, 8
        // and 9"; with two zones the comma never occurs.
        note_ += i == 0 ? " " : i + 1 == other_zones.size() ? " and " : ", ";
        AppendDecimal(other_zones[i], note_);
      }
      note_ += other_zones.size() == 1 ? " is" : " are";
      note_ += " not FidoNet's (zones 1 to 6): binkd puts an address";
      out_.Comment(note_);
      out_.Comment("into the domain whose default zone its zone is (domain NAME OUTBOUND ZONE),");
      out_.Comment("else into the first domain.");
    }
    out_.Line(line_);
  }

  const std::string_view sysop = system.Text(system_record::kSysopName);
  // Emptiness is tested first, to give a missing name its own message. Characters beyond ASCII are
  // accepted here, unlike in a password; only control characters cost the line.
  if (sysop.empty()) {
    out_.Note(kSystemFileName, 1, "sysop name is empty; no sysop line");
  } else if (HasControl(sysop)) {
    note_ = "sysop name \"";
    AppendShownAsPcText(sysop, note_);
    note_ += "\" has a control character, which binkd cannot quote; no sysop line";
    out_.Note(kSystemFileName, 1, note_);
  } else {
    line_ = "sysop ";
    AppendQuotedPcText(sysop, line_);
    out_.Line(line_);
  }
}

void BinkdExport::OnLink(const Link& link) {
  note_ = "link ";
  AppendAddress(link.address, note_);
  if (!IsWritableAddress(link.address)) {
    note_ += " is no FidoNet address (zone from 1, no negative word); no node line";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  // On a repeated address Insert leaves the first record in place, and `first` points to it for
  // the note. The address is entered before the password is checked, so a link whose password is
  // refused still counts as having a node line.
  const auto [first, added] = links_.Insert(AddressKey(link.address), link.record);
  if (!added) {
    note_ += " is given before in record ";
    AppendDecimal(*first, note_);
    note_ += "; no second node line";
    out_.Note(kLinkFileName, link.record, note_);
    return;
  }
  std::string_view password = StoredPassword(link.pkt_password);
  // An empty password is the ordinary case of a link without one and gets no note. For a faulty
  // one the note names the kind of fault, never the password, and the node line is still written.
  if (const std::string_view fault = PasswordFault(password); !password.empty() && !fault.empty()) {
    note_ += ": its PKT password has ";
    note_ += fault;
    note_ += "; the node line has none";
    out_.Note(kLinkFileName, link.record, note_);
    password = {};
  }
  line_ = "node ";
  AppendAddress(link.address, line_);
  // This "-" stands in the host's place, since no host is known; the password or its own "-"
  // follows it.
  line_ += " - ";
  AppendPassword(password, line_);
  out_.Line(line_);
}

void BinkdExport::OnUplink(const Uplink& uplink) {
  note_ = "uplink ";
  AppendAddress(uplink.address, note_);
  if (!IsWritableAddress(uplink.address)) {
    note_ += " is no FidoNet address (zone from 1, no negative word); no node line";
    out_.Note(kUplinkFileName, uplink.record, note_);
    return;
  }
  // The key is looked up among the links first and then claimed among the uplinks, so a repeated
  // uplink record is passed over without a note.
  const uint64_t key = AddressKey(uplink.address);
  if (links_.Find(key) != nullptr) return;                  // its link's node line serves
  if (!uplinks_.Insert(key, uplink.record).second) return;  // its node line is written
  note_ += " has no record in links.dat, so no PKT password; its node line has none";
  out_.Note(kUplinkFileName, uplink.record, note_);
  line_ = "node ";
  AppendAddress(uplink.address, line_);
  line_ += " - ";
  AppendPassword({}, line_);
  out_.Line(line_);
}

}  // namespace plux
