// The system part of the CrashMail II export: the sysop, the paths, the
// packers, the addresses and the netmail and bad-mail areas.
#include <algorithm>
#include <string_view>

#include "config/file_names.h"
#include "export/crashmail_export.h"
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

// The messages the duplicate file remembers, about 40 bytes each on disk.
constexpr uint64_t kDupesKept = 100000;

}  // namespace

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
    // CrashMail gets it in UTF-8: the messages it writes hold 36 bytes of it.
    const std::string shown = ShownAsPcText(sysop);
    if (const FieldLimit& field = crashmail_limits::kSysop; !Fits(field, shown)) {
      std::string text = " is ";
      AppendDecimal(shown.size(), text);
      text += " bytes in UTF-8, more than the ";
      AppendDecimal(field.bytes, text);
      text += " CrashMail gives it in messages";
      out_.Note(kSystemFileName, 1, note_ + text);
    }
    out_.Put("SYSOP ");
    out_.PutQuoted(shown);
    out_.EndLine(kSystemFileName, 1);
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

LinuxPath CrashMailExport::SystemPath(std::string_view label, std::string_view dos,
                                      const FieldLimit& field, std::string_view consequence) {
  LinuxPath path = ExportPath(dos, files_, source_.directory, kCrashMailLimits, field);
  if (!path.path) out_.Note(kSystemFileName, 1, PathNote(label, dos, path.reason, consequence));
  return path;
}

void CrashMailExport::Paths(const SystemRecord& system) {
  struct PathLine {
    Field field;
    std::string_view label;
    std::string_view keyword;
    std::string_view consequence;
    bool is_log;  // the statistics and duplicate files go beside it
  };
  static constexpr PathLine kLines[] = {
      {kLogFileName, "LogFile filename", "LOGFILE",
       "no LOGFILE line, and no STATSFILE and DUPEFILE, which go beside it", true},
      {kInEchoDirectory, "InEcho directory", "INBOUND", "no INBOUND line", false},
      {kOutEchoDirectory, "OutEcho directory", "OUTBOUND", "no OUTBOUND line", false},
  };
  for (const PathLine& line : kLines) {
    const LinuxPath path =
        SystemPath(line.label, system.Text(line.field), crashmail_limits::kPath, line.consequence);
    if (!path.path) continue;
    out_.Put(line.keyword);
    out_.Put(' ');
    out_.PutQuoted(*path.path);
    if (out_.EndLine(kSystemFileName, 1) && line.is_log) {
      BesideTheLog(*path.path);
    }
  }
}

void CrashMailExport::BesideTheLog(std::string_view log) {
  const std::string directory(log.substr(0, log.rfind('/') + 1));
  const std::string stats = directory + "crashmail.stats";
  const std::string dupes = directory + "crashmail.dupes";
  if (!Fits(crashmail_limits::kPath, dupes)) {
    note_ = "LogFile filename: the statistics and duplicate files beside it would be ";
    AppendDecimal(dupes.size(), note_);
    note_ += " bytes long, more than the ";
    AppendDecimal(crashmail_limits::kPath.bytes, note_);
    note_ += " CrashMail keeps; no STATSFILE and DUPEFILE";
    out_.Note(kSystemFileName, 1, note_);
    return;
  }
  out_.Put("STATSFILE ");
  out_.PutQuoted(stats);
  out_.EndLine();
  // CrashMail's default, IGNORE, checks nothing: a message whose MSGID is in
  // the file goes to the BAD area.
  out_.Put("DUPEFILE ");
  out_.PutQuoted(dupes);
  out_.Put(' ');
  char digits[kMaxDecimalLength];
  out_.Put(std::string_view(digits, PutDecimal(kDupesKept, digits) - digits));
  out_.EndLine();
  out_.Line("DUPEMODE BAD");
}

void CrashMailExport::Packers(const SystemRecord& system) {
  std::string command;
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
    out_.Put("PACKER ");
    out_.PutQuoted(packer.name);
    for (const std::string_view text : {packer.pack, packer.unpack}) {
      command.clear();
      AppendPackerCommand(text, kCrashMailPlaceholders, command);
      out_.Put(' ');
      out_.PutQuoted(command);
    }
    command.clear();
    AppendCrashMailRecognition(packer, command);
    out_.Put(' ');
    out_.PutQuoted(command);
    out_.EndLine();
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
    out_.Put("AKA ");
    out_.PutAddress(address);
    out_.EndLine();
    note_.clear();
    AppendZoneDomain(address.zone, note_);
    out_.Put("DOMAIN ");
    out_.PutQuoted(note_);
    out_.EndLine();
  }
}

void CrashMailExport::SpecialAreas(const SystemRecord& system) {
  struct SpecialArea {
    Field field;
    std::string_view label;
    std::string_view keyword;
    std::string_view tag;
    std::string_view consequence;
  };
  static constexpr SpecialArea kAreas[] = {
      {kNetMailDirectory, "NetMail directory", "NETMAIL", "NETMAIL", "no NETMAIL area"},
      {kBadEchoDirectory, "BadEcho directory", "AREA", "BAD", "no BAD area"},
  };
  std::string netmail_path;  // a DOS path: its letter case does not matter
  for (const SpecialArea& area : kAreas) {
    const std::string_view dos = system.Text(area.field);
    const LinuxPath path =
        SystemPath(area.label, dos, crashmail_limits::kAreaPath, area.consequence);
    if (!path.path) continue;
    note_.assign(area.label);
    note_ += ' ';
    AppendShownAsPcText(dos, note_);
    if (own_.empty()) {
      note_ += ": no address of this system can be written; ";
    } else if (EqualIgnoringAsciiCase(*path.path, netmail_path)) {
      note_ += " is the NetMail directory, and CrashMail refuses two areas with one path; ";
    } else {
      if (area.tag == "NETMAIL") netmail_path = *path.path;
      path_tags_.push_back(area.tag);  // an echo area of that name would be a second one
      out_.Put(area.keyword);
      out_.Put(' ');
      out_.PutQuoted(area.tag);
      out_.Put(' ');
      out_.PutAddress(own_.front());
      out_.Put(" MSG ");
      out_.PutQuoted(*path.path);
      out_.EndLine(kSystemFileName, 1);
      continue;
    }
    note_ += area.consequence;
    out_.Note(kSystemFileName, 1, note_);
  }
}

}  // namespace plux
