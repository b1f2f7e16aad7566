#include "export/fidoconfig_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>

#include "config/file_names.h"
#include "config/read_field.h"
#include "export/echo_tag.h"
#include "export/export_text.h"
#include "export/linux_path.h"
#include "export/own_addresses.h"
#include "export/packers.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/shown_text.h"
#include "rules/address_fault.h"
#include "rules/echo_tag_fault.h"
#include "rules/husky_value_fault.h"
#include "rules/password_fault.h"
#include "rules/reader_limits.h"

namespace plux {
namespace {

using namespace system_record;

// Why Husky's programs would read `text` as something else, in words for a
// note, or nothing.
std::string_view ValueFault(std::string_view text, HuskyValue value) {
  return HuskyValueFaultText(HuskyValueFaultOf(text, value));
}

// A stored password as Husky takes it: bytes of a packet, the rest of a line.
std::string_view PasswordFault(std::string_view password) {
  if (PasswordFaultOf(password) == PasswordBytesFault::kOutsidePrintableAscii) {
    return "a character outside printable ASCII";
  }
  return ValueFault(password, HuskyValue::kRestOfLine);
}

// Whether an area of this name is written: an echomail tag Husky reads as it is.
bool IsTag(std::string_view name) {
  return EchoTagFaultOf(name) == EchoTagFault::kNone &&
         HuskyValueFaultOf(name, HuskyValue::kWord) == HuskyValueFault::kNone;
}

// What Husky's parser finds at a place: a directory, or a file it may read.
bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
bool IsReadableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// An address Husky's parser takes, or why not.
std::string_view HuskyAddress(const NodeAddress& address) {
  return HuskyAddressFaultText(HuskyAddressFaultOf(address));
}

// A group byte as a Husky group: the letters as Corvane shows them (A to Z,
// and a to z for 32 to 57), every other byte as G and its number.
void AppendGroupName(unsigned group, std::string& out) {
  if (group < 26) {
    out += static_cast<char>('A' + group);
  } else if (group >= 32 && group < 58) {
    out += static_cast<char>('a' + (group - 32));
  } else {
    out += 'G';
    AppendDecimal(group, out);
  }
}

void AddGroup(FidoconfigExport::GroupSet& set, unsigned group) {
  set[group / 64] |= uint64_t{1} << (group % 64);
}

// The groups of `set` as AccessGrp lists them: "A,B,G26".
void AppendGroupList(const FidoconfigExport::GroupSet& set, std::string& out) {
  if (set == FidoconfigExport::GroupSet{(uint64_t{1} << 26) - 1}) {
    out += "A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z";  // the commonest by far
    return;
  }
  bool first = true;
  for (unsigned word = 0; word < set.size(); ++word) {
    for (uint64_t bits = set[word]; bits != 0; bits &= bits - 1) {
      if (!first) out += ',';
      first = false;
      AppendGroupName(64 * word + static_cast<unsigned>(std::countr_zero(bits)), out);
    }
  }
}

// The netmail, bad-mail and dupe areas: the name each is given unless an echo
// area has it, then the first of NAME2 to NAME9 that none has.
constexpr std::string_view kSpecialNames[] = {"NETMAIL", "BAD", "DUPE"};
constexpr unsigned kSpecialSuffixes = 9;  // none, then 2 to 9

constexpr LeftOutNode kLeftOut{
    " is listed more than once; listed once",
    " is no FidoNet address (zone from 1, no negative word); not listed",
    " has no Link; not listed",
    " is an address of this system; not listed",
};

std::string_view FlavourOf(unsigned char routing_flag) {
  constexpr std::string_view kFlavours[] = {"normal", "hold", "direct", "crash"};
  return routing_flag < std::size(kFlavours) ? kFlavours[routing_flag] : std::string_view();
}

// The usable own addresses of `system`, without a word.
bool HasUsableAddress(const SystemRecord& system) {
  if (system.main_address() != NodeAddress{} && HuskyAddress(system.main_address()).empty()) {
    return true;
  }
  return std::any_of(system.akas().begin(), system.akas().end(), [](const NodeAddress& aka) {
    return aka != NodeAddress{} && HuskyAddress(aka).empty();
  });
}

// The notes on one record: "file:record: " and the record's subject ("link
// 2:250/7.0"), which `text` holds first, before each note's words.
class RecordNotes {
 public:
  RecordNotes(ExportWriter& out, std::string& text, std::string_view file, uint64_t record)
      : out_(out), text_(text), file_(file), record_(record), subject_(text.size()) {}
  // The subject `kind` and `address` ("link ", 2:250/7.0).
  RecordNotes(ExportWriter& out, std::string& text, std::string_view file, uint64_t record,
              std::string_view kind, const NodeAddress& address)
      : RecordNotes(out, Subject(text, kind, address), file, record) {}

  void operator()(std::string_view words) const {
    text_.resize(subject_);
    text_ += words;
    out_.Note(file_, record_, text_);
  }
  std::string_view subject() const { return std::string_view(text_).substr(0, subject_); }

 private:
  static std::string& Subject(std::string& text, std::string_view kind,
                              const NodeAddress& address) {
    text.assign(kind);
    AppendAddress(address, text);
    return text;
  }

  ExportWriter& out_;
  std::string& text_;
  std::string_view file_;
  uint64_t record_;
  size_t subject_;
};

}  // namespace

void FidoconfigExport::RefuseWithoutAddress(const SystemRecord& system) {
  if (HasUsableAddress(system)) return;
  RaiseFileFatal(ErrorCode::kPathFileAccessError,
                 FileDetail{std::string(kSystemFileName), "", 0,
                            "has no address Husky's programs take (main address and AKAs: zone "
                            "and net from 1, no point of a net host); no fidoconfig written"},
                 CallSite::Here());
}

bool FidoconfigExport::IsOwnAddress(const NodeAddress& address) const {
  return IsOwn(own_, address);
}

void FidoconfigExport::OnSystem(const SystemRecord& system) {
  out_.Header("A fidoconfig main file, for hpt, htick and the Husky programs.", source_);
  out_.Comment("The configuration names no message base for an echo area (its messages");
  out_.Comment("went to the BBS conference its -d names), so each EchoArea is passthrough:");
  out_.Comment("give it a message base where its mail is to be read. Groups: A to Z are");
  out_.Comment("Corvane's letters; a to z are its group bytes 32 to 57; any other byte N is GN.");
  out_.Comment("Name and Location are not in the configuration: add them.");

  if (const std::string_view sysop = system.Text(kSysopName); sysop.empty()) {
    out_.Note(kSystemFileName, 1, "sysop name is empty; no Sysop line");
  } else {
    NameLine("Sysop", "sysop name", sysop);
  }
  if (const std::string_view origin = system.Text(kOriginLine); !origin.empty()) {
    NameLine("Origin", "origin line", origin);
  }
  Addresses(system);
  Paths(system);
  if (const std::string_view list = system.Text(kEchoListFileName); !list.empty()) {
    note_ = "EchoList filename ";
    AppendShownAsPcText(list, note_);
    note_ += " has no fidoconfig keyword; hpt writes such lists (hpt afix -c list)";
    out_.Note(kSystemFileName, 1, note_);
  }
  for (size_t type = 0; type < kArchiverKinds; ++type) {
    for (const bool uncompress : {false, true}) {
      dos_archivers_[2 * type + (uncompress ? 1 : 0)] =
          ShownAsPcText(system.archiver(type, uncompress));
    }
  }
}

void FidoconfigExport::NameLine(std::string_view keyword, std::string_view label,
                                std::string_view bytes) {
  const std::string shown = ShownAsPcText(bytes);
  if (const std::string_view fault = ValueFault(shown, HuskyValue::kName); !fault.empty()) {
    note_.assign(label);
    note_ += " \"";
    note_ += ShownAsLinuxText(shown);
    note_ += "\" has ";
    note_ += fault;
    note_ += "; no ";
    note_ += keyword;
    note_ += " line";
    out_.Note(kSystemFileName, 1, note_);
    return;
  }
  out_.Put(keyword);
  out_.Put(' ');
  out_.Put(shown);
  out_.EndLine();
}

void FidoconfigExport::Addresses(const SystemRecord& system) {
  bool other_zone = false;
  for (const NodeAddress& address : OwnAddresses(system, out_)) {
    if (const std::string_view fault = HuskyAddress(address); !fault.empty()) {
      note_ = "address ";
      AppendAddress(address, note_);
      note_ += fault;
      note_ += "; left out";
      out_.Note(kSystemFileName, 1, note_);
      continue;
    }
    if (own_.empty() && address != system.main_address()) {
      note_ = "main address cannot be written; ";
      AppendAddress(address, note_);
      note_ += " is the first Address, Husky's main one";
      out_.Note(kSystemFileName, 1, note_);
    }
    own_.push_back(address);
    other_zone = other_zone || address.zone > 6;
  }
  if (other_zone) {
    out_.Comment("Zones outside FidoNet's (1 to 6) are written without a domain: Husky's");
    out_.Comment("outbound for zone Z is the Outbound directory with the extension .0ZZ.");
  }
  for (const NodeAddress& address : own_) {
    line_ = "Address ";
    AppendAddress(address, line_);
    out_.Line(line_);
  }
}

void FidoconfigExport::PathLine(std::string_view keyword, std::string_view label,
                                std::string_view dos, const std::optional<std::string>& path,
                                std::string_view reason) {
  std::string_view fault = reason;
  if (path && fault.empty()) fault = ValueFault(*path, HuskyValue::kPath);
  if (path && fault.empty()) {
    line_.assign(keyword);
    line_ += ' ';
    line_ += *path;
    out_.Line(line_);
    if (!IsDirectory(*path)) {
      note_.assign(keyword);
      note_ += ' ';
      note_ += *path;
      note_ += " is no directory, and Husky's parser refuses a missing one: create it";
      out_.Comment(note_);
    }
    return;
  }
  note_.assign(label);
  if (!dos.empty()) {
    note_ += ' ';
    AppendShownAsPcText(dos, note_);
  }
  if (path) {
    note_ += " maps to ";
    note_ += ShownAsLinuxText(*path);
    note_ += ", which has ";
  } else {
    note_ += ' ';
  }
  note_ += fault;
  note_ += "; no ";
  note_ += keyword;
  note_ += " line";
  out_.Note(kSystemFileName, 1, note_);
}

void FidoconfigExport::Paths(const SystemRecord& system) {
  const auto map = [&](Field field) {
    return ExportPath(system.Text(field), files_, source_.directory, kFidoconfigLimits,
                      fidoconfig_limits::kPath);
  };
  const LinuxPath inbound = map(kInEchoDirectory);
  const LinuxPath outbound = map(kOutEchoDirectory);
  const LinuxPath log = map(kLogFileName);
  const LinuxPath netmail = map(kNetMailDirectory);
  const LinuxPath bad = map(kBadEchoDirectory);
  const auto beside = [](const LinuxPath& place, std::string_view name) {
    LinuxPath other = place;
    if (other.path) {
      other.path = (std::filesystem::path(*other.path).parent_path() / name).string();
    }
    return other;
  };
  PathLine("Inbound", "InEcho directory", system.Text(kInEchoDirectory), inbound.path,
           inbound.reason);
  PathLine("ProtInbound", "InEcho directory", system.Text(kInEchoDirectory), inbound.path,
           inbound.reason);
  PathLine("Outbound", "OutEcho directory", system.Text(kOutEchoDirectory), outbound.path,
           outbound.reason);
  LinuxPath log_directory = log;
  if (log.path) log_directory.path = std::filesystem::path(*log.path).parent_path().string();
  PathLine("LogFileDir", "LogFile filename", system.Text(kLogFileName), log_directory.path,
           log_directory.reason);

  out_.Comment("Husky's own directories, which the configuration has no place for, beside");
  out_.Comment("the mapped ones: tmp.inbound beside InEcho, tmp.outbound beside OutEcho,");
  out_.Comment("dupebase and msgbase beside the BadEcho and NetMail directories.");
  const LinuxPath temp_inbound = beside(inbound, "tmp.inbound");
  const LinuxPath temp_outbound = beside(outbound, "tmp.outbound");
  const LinuxPath dupes = beside(bad, "dupebase");
  const LinuxPath bases = beside(netmail, "msgbase");
  PathLine("TempInbound", "InEcho directory", system.Text(kInEchoDirectory), temp_inbound.path,
           temp_inbound.reason);
  PathLine("TempOutbound", "OutEcho directory", system.Text(kOutEchoDirectory), temp_outbound.path,
           temp_outbound.reason);
  PathLine("DupeHistoryDir", "BadEcho directory", system.Text(kBadEchoDirectory), dupes.path,
           dupes.reason);
  PathLine("MsgBaseDir", "NetMail directory", system.Text(kNetMailDirectory), bases.path,
           bases.reason);

  // The message bases of the netmail, bad-mail and dupe areas, one word each.
  const auto base_directory = [&](const LinuxPath& place, std::string_view label, Field field,
                                  std::string& kept) {
    std::string_view fault = place.reason;
    if (place.path && fault.empty()) fault = ValueFault(*place.path + "/x", HuskyValue::kBasePath);
    if (place.path && fault.empty()) {
      kept = *place.path;
      return;
    }
    note_.assign(label);
    if (const std::string_view dos = system.Text(field); !dos.empty()) {
      note_ += ' ';
      AppendShownAsPcText(dos, note_);
    }
    note_ += place.path ? " maps to a path with " : " ";
    note_ += fault;
    note_ += "; no area in it";
    out_.Note(kSystemFileName, 1, note_);
  };
  base_directory(netmail, "NetMail directory", kNetMailDirectory, netmail_directory_);
  base_directory(bad, "BadEcho directory", kBadEchoDirectory, bad_directory_);
}

void FidoconfigExport::IndexLink(const Link& link) {
  if (!HuskyAddress(link.address).empty() || IsOwnAddress(link.address)) return;
  const auto ordinal = static_cast<uint32_t>(groups_.size());
  if (!links_.Insert(AddressKey(link.address), KnownLink{link.record, ordinal}).second) return;
  letters_of_every_link_ &= link.group_flags;
  const size_t bit = LinkBit(AddressKey(link.address));
  link_filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  GroupSet letters{};
  for (int letter = 0; letter < kGroupFlagCount; ++letter) {
    if (HasGroupFlag(link.group_flags, letter)) AddGroup(letters, static_cast<unsigned>(letter));
  }
  groups_.push_back(letters);
  if (!ArchiveTypeName(link.archive_type).empty()) packers_used_ |= 1u << link.archive_type;
}

void FidoconfigExport::IndexUplink(const Uplink& uplink) {
  if (!HuskyAddress(uplink.address).empty()) return;
  KnownUplink known{.record = uplink.record, .origin = uplink.origin, .group = uplink.group};
  const std::string_view password = StoredPassword(uplink.areafix_password);
  std::copy(password.begin(), password.end(), known.password.begin());
  known.password_length = password.size();
  const std::string_view list = ApplyNulRule(uplink.echo_list);
  std::copy(list.begin(), list.end(), known.echo_list.begin());
  known.echo_list_length = list.size();
  uplinks_.Insert(AddressKey(uplink.address), known);
}

void FidoconfigExport::IndexArea(const EchoArea& area) {
  const std::string_view tag = ApplyNulRule(area.name);
  for (size_t special = 0; special < std::size(kSpecialNames); ++special) {
    const std::string_view name = kSpecialNames[special];
    if (tag.size() < name.size() || !EqualIgnoringAsciiCase(tag.substr(0, name.size()), name)) {
      continue;
    }
    const std::string_view suffix = tag.substr(name.size());
    if (suffix.empty()) {
      special_taken_ |= 1u << (kSpecialSuffixes * special);
    } else if (suffix.size() == 1 && suffix[0] >= '2' && suffix[0] <= '9') {
      special_taken_ |= 1u << (kSpecialSuffixes * special + (suffix[0] - '1'));
    }
  }
  // A letter every link has widens none, and most areas have one.
  if (area.group < kGroupFlagCount && HasGroupFlag(letters_of_every_link_, area.group)) return;
  if (!IsTag(tag)) return;  // not written: it widens no link's groups
  for (const NodeAddress& node : area.nodes()) {
    const uint64_t key = AddressKey(node);
    if (!HasLinkBit(key)) continue;  // most unlinked nodes, and the empty slots
    if (const KnownLink* link = links_.Find(key)) AddGroup(groups_[link->ordinal], area.group);
  }
}

void FidoconfigExport::BeforeLinks() {
  Packers();
  SpecialAreas();
  out_.Comment("Each Link: Password is the link's PKT password, which Husky also takes for");
  out_.Comment("its sessions and file echoes; PktPwd the same (a packet carries 8");
  out_.Comment("characters); AreafixPwd the link's Areafix password. OurAka is the link's");
  out_.Comment("origin address where it is one of this system's, else the main address.");
}

void FidoconfigExport::Packers() {
  bool unpack_written[kArchiverKinds] = {};
  for (size_t type = 0; type < kArchiverKinds; ++type) {
    if ((packers_used_ >> type & 1u) == 0) continue;
    const LinuxPacker& packer = kLinuxPackers[type];
    note_.assign(kArchiverNames[type]);
    note_ += " on DOS: \"";
    note_ += dos_archivers_[2 * type];
    note_ += "\" and \"";
    note_ += dos_archivers_[2 * type + 1];
    note_ += "\"; here Debian's ";
    note_ += packer.packages;
    out_.Comment(note_);
    line_ = "Pack ";
    line_ += AsciiLower(packer.name);
    line_ += ' ';
    AppendPackerCommand(packer.pack, kFidoconfigPlaceholders, line_);
    out_.Line(line_);
    // Packers that share their recognition bytes share one Unpack.
    bool shared = false;
    for (size_t earlier = 0; earlier < type; ++earlier) {
      shared =
          shared || (unpack_written[earlier] && kLinuxPackers[earlier].offset == packer.offset &&
                     kLinuxPackers[earlier].signature == packer.signature);
    }
    if (shared) continue;
    unpack_written[type] = true;
    line_ = "Unpack \"";
    AppendPackerCommand(packer.unpack_into, kFidoconfigPlaceholders, line_);
    line_ += "\" ";
    AppendDecimal(packer.offset, line_);
    line_ += ' ';
    line_ += packer.signature;
    out_.Line(line_);
  }
}

void FidoconfigExport::SpecialAreas() {
  struct Special {
    std::string_view keyword;
    const std::string* directory;
    std::string_view base;
  };
  // Husky's parser wants all three: where one of the two directories cannot
  // be written, the other holds its areas too.
  const std::string& netmail = netmail_directory_.empty() ? bad_directory_ : netmail_directory_;
  const std::string& bad = bad_directory_.empty() ? netmail_directory_ : bad_directory_;
  if (!netmail.empty() && (netmail_directory_.empty() || bad_directory_.empty())) {
    note_ = "The netmail, bad-mail and dupe areas are all in the ";
    note_ += netmail_directory_.empty() ? "BadEcho" : "NetMail";
    note_ += " directory, as the other cannot be written.";
    out_.Comment(note_);
  }
  const Special kAreas[] = {
      {"NetmailArea", &netmail, "netmail"},
      {"BadArea", &bad, "bad"},
      {"DupeArea", &bad, "dupe"},
  };
  for (size_t special = 0; special < std::size(kAreas); ++special) {
    const Special& area = kAreas[special];
    std::string name;
    for (unsigned suffix = 0; suffix < kSpecialSuffixes && name.empty(); ++suffix) {
      if ((special_taken_ >> (kSpecialSuffixes * special + suffix) & 1u) != 0) continue;
      name.assign(kSpecialNames[special]);
      if (suffix != 0) name += static_cast<char>('1' + suffix);
    }
    if (area.directory->empty() || name.empty()) {
      note_.assign(area.keyword);
      note_ += area.directory->empty() ? ": neither the NetMail nor the BadEcho directory"
                                       : ": every name for it is an echo area's, as ";
      if (!area.directory->empty()) note_ += kSpecialNames[special];
      note_ += area.directory->empty() ? " can be written (see above)" : " to 9";
      note_ += "; none written, and Husky's parser wants one";
      out_.Note(kSystemFileName, 1, note_);
      continue;
    }
    if (name != kSpecialNames[special]) {
      note_ = "An echo area is named ";
      note_ += kSpecialNames[special];
      note_ += ", so the ";
      note_ += area.keyword;
      note_ += " is named ";
      note_ += name;
      note_ += '.';
      out_.Comment(note_);
    }
    line_.assign(area.keyword);
    line_ += ' ';
    line_ += name;
    line_ += ' ';
    line_ += *area.directory;
    line_ += '/';
    line_ += area.base;
    line_ += " -b Squish";
    if (!own_.empty()) {
      line_ += " -a ";
      AppendAddress(own_.front(), line_);
    }
    out_.Line(line_);
  }
}

void FidoconfigExport::OnNode(const Link& link) {
  const RecordNotes note(out_, note_, kLinkFileName, link.record, "link ", link.address);
  if (const std::string_view fault = HuskyAddress(link.address); !fault.empty()) {
    note(std::string(fault) + "; no Link");
    return;
  }
  if (IsOwnAddress(link.address)) {
    note(" is an address of this system; no Link");
    return;
  }
  const uint64_t key = AddressKey(link.address);
  const KnownLink* known = links_.Find(key);
  if (known == nullptr || known->record != link.record) {
    std::string text;
    AppendGivenBefore(known != nullptr ? known->record : 0, text);
    note(text + "; no second Link");
    return;
  }

  const bool origin_ours = IsOwnAddress(link.origin);
  const NodeAddress& our_aka = origin_ours ? link.origin : own_.front();
  for (const auto& [keyword, address] :
       {std::pair{"Link ", &link.address}, std::pair{"Aka ", &link.address},
        std::pair{"OurAka ", &our_aka}}) {
    out_.Put(keyword);
    out_.PutAddress(*address);
    out_.EndLine();
  }
  if (link.origin != NodeAddress{} && !origin_ours) {
    std::string text = ": origin address ";
    AppendAddress(link.origin, text);
    text += " is no address of this system, which OurAka must be; OurAka is ";
    AppendAddress(own_.front(), text);
    note(text);
  }

  std::string_view pkt = StoredPassword(link.pkt_password);
  if (const std::string_view fault = PasswordFault(pkt); !pkt.empty() && !fault.empty()) {
    note(std::string(": its PKT password has ") + std::string(fault) + "; no password written");
    pkt = {};
  }
  out_.Put("Password ");
  out_.Put(pkt);
  out_.EndLine();
  out_.Put("PktPwd ");
  out_.Put(pkt.substr(0, fidoconfig_limits::kPacketPassword.bytes));
  out_.EndLine();
  if (!Fits(fidoconfig_limits::kPacketPassword, pkt)) {
    note(
        ": its PKT password is longer than the 8 characters of a packet header; PktPwd has "
        "the first 8, Password all");
  }
  std::string_view areafix = StoredPassword(link.areafix_password);
  if (const std::string_view fault = PasswordFault(areafix); !areafix.empty() && !fault.empty()) {
    note(std::string(": its Areafix password has ") + std::string(fault) + "; none written");
    areafix = {};
  }
  out_.Put("AreafixPwd ");
  out_.Put(areafix);
  out_.EndLine();

  if (const std::string_view packer = ArchiveTypeName(link.archive_type); packer.empty()) {
    std::string text = ": archive type ";
    AppendDecimal(link.archive_type, text);
    note(text + " is outside its table; no Packer, so its mail is sent unpacked");
  } else {
    out_.Put("Packer ");
    for (const char c : packer) out_.Put(AsciiLower(c));
    out_.EndLine();
  }
  if (const std::string_view flavour = FlavourOf(link.routing_flag); flavour.empty()) {
    std::string text = ": routing flag ";
    AppendDecimal(link.routing_flag, text);
    note(text + " is outside its table; no EchoMailFlavour");
  } else {
    out_.Put("EchoMailFlavour ");
    out_.Put(flavour);
    out_.EndLine();
  }

  const GroupSet& groups = groups_[known->ordinal];
  if (groups == GroupSet{}) {
    note(
        ": it has no group letter and is listed in no area; without AccessGrp Husky gives it "
        "every group");
  } else {
    GroupSet added = groups;
    for (int letter = 0; letter < kGroupFlagCount; ++letter) {
      if (HasGroupFlag(link.group_flags, letter)) added[0] &= ~(uint64_t{1} << letter);
    }
    if (added != GroupSet{}) {
      std::string text = ": AccessGrp adds ";
      AppendGroupList(added, text);
      text +=
          " to its letters: the groups of areas that list it, since Husky sends an area's "
          "mail only to a link with its group";
      note(text);
    }
    line_.clear();
    AppendGroupList(groups, line_);
    out_.Put("AccessGrp ");
    out_.Put(line_);
    out_.EndLine();
  }
  if (link.group_flags >> kGroupFlagCount != 0) {
    note(": group flags beyond Z (bits 26 to 31) have no group letter");
  }
  if (const KnownUplink* uplink = uplinks_.Find(key)) UplinkLines(link, *uplink);
}

void FidoconfigExport::UplinkLines(const Link& link, const KnownUplink& uplink) {
  const RecordNotes note(out_, note_, kUplinkFileName, uplink.record, "uplink ", link.address);
  out_.Line("AreafixForwardRequests on");
  const std::string_view dos(uplink.echo_list.data(), uplink.echo_list_length);
  const LinuxPath list =
      ExportPath(dos, files_, source_.directory, kFidoconfigLimits, fidoconfig_limits::kPath);
  std::string_view fault = list.reason;
  if (list.path && fault.empty()) fault = ValueFault(*list.path, HuskyValue::kBasePath);
  if (list.path && fault.empty() && !IsReadableFile(*list.path)) {
    // Husky's parser refuses a missing or unreadable file, and a directory.
    fault = !IdentityOfPath(*list.path) ? "does not exist"
            : IsDirectory(*list.path)   ? "is a directory, not a file"
                                        : "cannot be read";
  }
  if (list.path && fault.empty()) {
    out_.Line("AreafixFwdFile " + *list.path);
  } else {
    std::string text = ": echo list file";
    if (!dos.empty()) {
      text += ' ';
      AppendShownAsPcText(dos, text);
    }
    text += ' ';
    text += fault;
    note(text + "; no AreafixFwdFile, so every request may be forwarded to it");
  }
  line_.clear();
  AppendGroupName(uplink.group, line_);
  out_.Put("LinkGrp ");
  out_.Put(line_);
  out_.EndLine();
  const std::string_view password(uplink.password.data(), uplink.password_length);
  if (!password.empty() && password != StoredPassword(link.areafix_password)) {
    note(": its Areafix password is not its link's; Husky sends the link's AreafixPwd to it");
  }
  if (uplink.origin != NodeAddress{} && uplink.origin != link.origin) {
    std::string text = ": origin address ";
    AppendAddress(uplink.origin, text);
    note(text + " is not its link's; Husky has one for the link (OurAka)");
  }
}

bool FidoconfigExport::ClaimTag(std::string_view tag, uint64_t record) {
  const uint64_t earlier = tags_.FirstWithName(tag, record, *echo_records_);
  if (earlier == 0) return true;
  note_ = "area ";
  note_ += tag;
  note_ += ": same name as record ";
  AppendDecimal(earlier, note_);
  note_ += " (letter case ignored, as Husky compares them); no second EchoArea";
  out_.Note(kEchoAreaFileName, record, note_);
  return false;
}

void FidoconfigExport::OnArea(const EchoArea& area) {
  const std::optional<std::string_view> found = EchoTag(area, "no EchoArea", out_, note_);
  if (!found) return;
  const std::string_view tag = *found;
  const RecordNotes note(out_, note_, kEchoAreaFileName, area.record);
  if (const std::string_view fault = ValueFault(tag, HuskyValue::kWord); !fault.empty()) {
    note(std::string(": its name has ") + std::string(fault) + "; no EchoArea");
    return;
  }
  // The netmail, bad-mail and dupe areas are named so that no echo area has
  // their name (IndexArea).
  if (!ClaimTag(tag, area.record)) return;

  line_ = "EchoArea ";
  line_ += tag;
  line_ += " passthrough";
  if (IsOwnAddress(area.seen_by)) {
    line_ += " -a ";
    AppendAddress(area.seen_by, line_);
  } else if (area.seen_by != NodeAddress{}) {
    std::string text = ": SeenBy address ";
    AppendAddress(area.seen_by, text);
    note(text + " is no address of this system; no -a (Husky takes the main address)");
  }
  line_ += " -g ";
  AppendGroupName(area.group, line_);
  if (area.conference >= 1 && area.conference <= ConferenceNames::kHighest && names_ != nullptr) {
    if (const std::string_view name = names_->Lookup(area.conference); !name.empty()) {
      // Most names are ASCII, which needs no decoding.
      std::string decoded;
      std::string_view shown = name;
      if (std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; })) {
        decoded = ShownAsPcText(name);
        shown = decoded;
      }
      const std::string_view name_fault = ValueFault(shown, HuskyValue::kQuoted);
      if (name_fault.empty() && HuskyVariableAcross(tag, shown)) {
        note(
            ": its name's \"[\" and its conference's name's \"]\" make a [NAME], which Husky's "
            "programs replace by an environment variable; no -d");
      } else if (name_fault.empty()) {
        line_ += " -d \"";
        line_ += shown;
        line_ += '"';
      } else {
        note(std::string(": its conference's name has ") + std::string(name_fault) + "; no -d");
      }
    }
  }
  if (const std::string_view origin = ApplyNulRule(area.origin_line); !origin.empty()) {
    std::string text = ": origin line \"";
    AppendShownAsPcText(origin, text);
    note(text + "\" has no EchoArea option");
  }
  AreaLine(area, note.subject());
}

void FidoconfigExport::AreaLine(const EchoArea& area, std::string_view subject) {
  const std::span<const NodeAddress> nodes =
      area_nodes_.Listed(area, links_, {}, subject, kLeftOut, out_);
  out_.Put(line_);
  for (const NodeAddress& node : nodes) {
    out_.Put(' ');
    out_.PutAddress(node);
  }
  out_.EndLine();
}

void FidoconfigExport::OnUplink(const Uplink& uplink) {
  const RecordNotes note(out_, note_, kUplinkFileName, uplink.record, "uplink ", uplink.address);
  if (const std::string_view fault = HuskyAddress(uplink.address); !fault.empty()) {
    note(std::string(fault) + "; no forward requests");
    return;
  }
  const uint64_t key = AddressKey(uplink.address);
  const KnownUplink* first = uplinks_.Find(key);
  if (first == nullptr || first->record != uplink.record) {
    std::string text;
    AppendGivenBefore(first != nullptr ? first->record : 0, text);
    note(text + "; its first record's forward requests stand");
    return;
  }
  if (IsOwnAddress(uplink.address)) {
    note(" is an address of this system; no forward requests");
  } else if (links_.Find(key) == nullptr) {
    note(" has no Link (no record in links.dat, or one Husky cannot take); no forward requests");
  }
}

}  // namespace plux
