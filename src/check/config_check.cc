#include "check/config_check.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/codes.h"
#include "config/conference_names.h"
#include "config/config_file.h"
#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/link.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "platform/ascii.h"
#include "platform/cp437.h"
#include "platform/fatal_error.h"

namespace plux {
namespace {

// An address as one number, for hashing and comparing.
uint64_t AddressKey(const NodeAddress& address) {
  return static_cast<uint64_t>(static_cast<uint16_t>(address.zone)) << 48 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.net)) << 32 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.node)) << 16 |
         static_cast<uint64_t>(static_cast<uint16_t>(address.point));
}

bool IsUnset(const NodeAddress& address) { return address == NodeAddress{}; }

// Appends configuration bytes as the PC shows them, as UTF-8.
void AppendShown(std::string_view bytes, std::string& out) {
  for (const char byte : bytes) out += Cp437Glyph(static_cast<unsigned char>(byte));
}

std::string Shown(std::string_view bytes) {
  std::string text;
  AppendShown(bytes, text);
  return text;
}

void AppendAddress(const NodeAddress& address, std::string& out) {
  char text[kAddressBufferSize];
  out.append(text, FormatAddressTo(address, text));
}

void AppendNumber(int64_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// A password that is empty, or blanks only, up to its first NUL.
bool IsBlank(std::string_view password) {
  return ApplyNulRule(password).find_first_not_of(' ') == std::string_view::npos;
}

// The drive letter of a DOS name that begins with one, or 0.
char DriveLetter(std::string_view dos_name) {
  return dos_name.size() >= 2 && dos_name[1] == ':' && IsAsciiLetter(dos_name[0]) ? dos_name[0]
                                                                                  : '\0';
}

// The directory part of a DOS file name: up to its last separator, or its
// drive ("C:"); empty when it names a file in the current directory.
std::string_view DirectoryOf(std::string_view dos_name) {
  const size_t separator = dos_name.find_last_of("\\/");
  if (separator != std::string_view::npos) return dos_name.substr(0, separator + 1);
  return DriveLetter(dos_name) != '\0' ? dos_name.substr(0, 2) : std::string_view();
}

// What a path names on disk.
enum class PathKind { kMissing, kDirectory, kOther };

PathKind KindOf(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return PathKind::kMissing;
  return S_ISDIR(info.st_mode) ? PathKind::kDirectory : PathKind::kOther;
}

// The fields of corvane.dat by name, in file order, for saying which of them
// a short file lacks (bytes 1149 and 1150 are never read).
struct NamedField {
  Field field;
  std::string_view name;
};

constexpr NamedField kSystemFields[] = {
    {system_record::kNode1Path, "Node 1 path"},
    {system_record::kNetMailDirectory, "NetMail directory"},
    {system_record::kInEchoDirectory, "InEcho directory"},
    {system_record::kOutEchoDirectory, "OutEcho directory"},
    {system_record::kBadEchoDirectory, "BadEcho directory"},
    {system_record::kLogFileName, "LogFile filename"},
    {system_record::kEchoListFileName, "EchoList filename"},
    {system_record::kOriginLine, "origin line"},
    {system_record::kSysopName, "sysop name"},
    {system_record::kMailerType, "mailer type"},
    {system_record::kMainAddress, "main address"},
    {system_record::kArchivers, "archiver commands"},
    {system_record::kAkas, "AKAs"},
};

// Addresses seen in one echo area: a small table of stamped slots, so that it
// need not be cleared between areas.
class AreaAddresses {
 public:
  // Whether `key` was already added since `area` began; adds it.
  bool SeenBefore(uint64_t key, uint64_t area) {
    size_t slot = Hash(key);
    while (stamps_[slot] == area) {
      if (keys_[slot] == key) return true;
      slot = (slot + 1) % kSlots;
    }
    stamps_[slot] = area;
    keys_[slot] = key;
    return false;
  }

 private:
  static constexpr size_t kSlots = 256;  // more than twice the 100 slots of an area
  static size_t Hash(uint64_t key) { return (key * 0x9E3779B97F4A7C15ull) >> 56; }
  std::array<uint64_t, kSlots> stamps_{};  // area numbers start at 1
  std::array<uint64_t, kSlots> keys_{};
};

// A link as the other files refer to it.
struct KnownLink {
  uint64_t record;  // the first record with this address; 0 in an empty slot
  uint32_t group_flags;
};

// The links by address: an open-addressing table, because the echo areas
// look up every node of every area in it.
class LinkTable {
 public:
  // Adds the link unless its address is there already.
  void Add(uint64_t key, const KnownLink& link) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    Slot& slot = slots_[IndexOf(key)];
    if (slot.link.record != 0) return;
    slot = Slot{key, link};
    ++count_;
  }

  // The link with this address, or nullptr.
  const KnownLink* Find(uint64_t key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[IndexOf(key)];
    return slot.link.record != 0 ? &slot.link : nullptr;
  }

 private:
  struct Slot {
    uint64_t key = 0;
    KnownLink link{0, 0};
  };

  // The slot holding `key`, or the empty one where it belongs.
  size_t IndexOf(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t index = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (slots_[index].link.record != 0 && slots_[index].key != key) index = (index + 1) & mask;
    return index;
  }

  void Grow() {
    std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.link.record != 0) slots_[IndexOf(slot.key)] = slot;
    }
  }

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  size_t count_ = 0;
};

// One run of the check: the files in the order of their findings, and what
// a later file is checked against (own addresses, conference names, links).
class Checker {
 public:
  Checker(const DosFileSystem& files, const std::function<void(const Finding&)>& sink)
      : files_(files), sink_(sink) {}

  void Run() {
    CheckSystemFile();
    CheckConferenceFile();
    CollectLinks();
    CheckEchoAreas();
    CheckLinks();
    CheckUplinks();
  }

 private:
  // Hands over a finding whose message is in message_.
  void Emit(std::string_view file, uint64_t record, Check check) {
    sink_failed_ = true;  // until the sink returns
    sink_(Finding{file, record, check, message_});
    sink_failed_ = false;
  }

  void Emit(std::string_view file, uint64_t record, Check check, std::string_view message) {
    message_.assign(message);
    Emit(file, record, check);
  }

  // Opens `name` without creating it. A missing or unreadable file is
  // reported when `report` is set, and gives nothing.
  std::unique_ptr<ConfigFile> Open(std::string_view name, std::string_view shown, bool report) {
    try {
      auto file = std::make_unique<ConfigFile>(name, files_, MissingFile::kLeaveAbsent);
      if (file->exists()) return file;
      if (report) Emit(shown, 0, Check::kMissingFile, "file does not exist");
    } catch (const FatalError& error) {
      if (sink_failed_) throw;
      if (report) Unreadable(shown, 0, error, "cannot be read: ");
    }
    return nullptr;
  }

  void Unreadable(std::string_view shown, uint64_t record, const FatalError& error,
                  std::string_view text) {
    message_.assign(text);
    message_ += ErrorMessage(error.code());
    Emit(shown, record, Check::kUnreadableFile);
  }

  // Visits each record of `name` with `visit(file record number, bytes)`;
  // reports a missing or unreadable file, a read failure on the way and a
  // partial record at the end. False when the file could not be opened.
  template <typename Visit>
  bool ForEachRecordOf(std::string_view name, size_t record_length, bool report, Visit&& visit) {
    const std::unique_ptr<ConfigFile> file = Open(name, name, report);
    if (!file) return false;
    uint64_t done = 0;
    try {
      file->ForEachRecord(record_length, [&](uint64_t number, std::string_view bytes) {
        visit(number, bytes);
        done = number;
      });
      file->Close();
    } catch (const FatalError& error) {
      if (sink_failed_) throw;
      if (report) Unreadable(name, done + 1, error, "cannot be read from this record on: ");
      return true;
    }
    const uint64_t rest = file->Length() % record_length;
    if (report && rest != 0)
      PartialRecord(name, file->RecordCount(record_length) + 1, rest, record_length);
    return true;
  }

  void PartialRecord(std::string_view shown, uint64_t record, uint64_t rest, size_t length) {
    message_ = "ends in a partial record of ";
    AppendNumber(static_cast<int64_t>(rest), message_);
    message_ += " bytes (records are ";
    AppendNumber(static_cast<int64_t>(length), message_);
    message_ += " bytes), which is never read";
    Emit(shown, record, Check::kPartialRecord);
  }

  // corvane.dat ------------------------------------------------------------

  void CheckSystemFile() {
    std::optional<SystemRecord> system;
    if (const auto file = Open(kSystemFileName, kSystemFileName, true)) {
      try {
        system.emplace(ReadSystemRecord(*file));
      } catch (const FatalError& error) {
        if (sink_failed_) throw;
        Unreadable(kSystemFileName, 0, error, "cannot be read: ");
      }
    }
    if (!system) return;  // no settings to judge, nor own addresses to compare with
    node1_path_ = system->node1_path();
    if (system->file_length() < system_record::kBytesRead) ShortSystemFile(*system);

    CheckNode1Path();
    CheckDirectory(*system, system_record::kNetMailDirectory, "NetMail directory");
    CheckDirectory(*system, system_record::kInEchoDirectory, "InEcho directory");
    CheckDirectory(*system, system_record::kOutEchoDirectory, "OutEcho directory");
    CheckDirectory(*system, system_record::kBadEchoDirectory, "BadEcho directory");
    CheckFileDirectory(*system, system_record::kLogFileName, "LogFile filename");
    CheckFileDirectory(*system, system_record::kEchoListFileName, "EchoList filename");
    CheckOwnAddresses(*system);
  }

  void ShortSystemFile(const SystemRecord& system) {
    const uint64_t length = system.file_length();
    message_ = "file is ";
    AppendNumber(static_cast<int64_t>(length), message_);
    message_ += " bytes, shorter than the ";
    AppendNumber(system_record::kBytesRead, message_);
    message_ += " its settings take; missing:";
    const char* separator = " ";
    for (const NamedField& named : kSystemFields) {
      if (named.field.end() <= length) continue;
      message_ += separator;
      message_ += named.name;
      if (named.field.offset < length) message_ += " (partly)";
      separator = ", ";
    }
    Emit(kSystemFileName, 0, Check::kShortSystemFile);
  }

  // Reports `dos_name` when its drive has no directory or the name breaks
  // the naming rules; returns its Linux path otherwise. `subject` opens the
  // message ("NetMail directory C:\MAIL\").
  std::optional<std::string> ResolvePath(std::string_view subject, std::string_view dos_name) {
    const char drive = DriveLetter(dos_name);
    if (drive != '\0' && !files_.DriveRoot(drive)) {
      message_.assign(subject);
      message_ += ": drive ";
      message_ += AsciiUpper(drive);
      message_ += ": has no directory; set PLUX_DRIVE_";
      message_ += AsciiUpper(drive);
      Emit(kSystemFileName, 1, Check::kUnmappedDrive);
      return std::nullopt;
    }
    std::optional<std::string> path = files_.TryResolve(dos_name);
    if (!path) {
      message_.assign(subject);
      message_ += " is not a valid DOS name";
      Emit(kSystemFileName, 1, Check::kBadPath);
    }
    return path;
  }

  // The Node 1 path is judged by the name of the conference file it gives;
  // whether its MWORK directory exists is the conference file's finding.
  void CheckNode1Path() {
    if (node1_path_.empty()) return;
    const std::string subject = "Node 1 path " + Shown(node1_path_);
    conference_reachable_ = ResolvePath(subject, ConferenceFileName(node1_path_)).has_value();
  }

  void CheckDirectory(const SystemRecord& system, Field field, std::string_view label) {
    const std::string_view value = system.Text(field);
    std::string subject(label);
    if (value.empty()) {
      Emit(kSystemFileName, 1, Check::kMissingDirectory, subject + " is not set");
      return;
    }
    subject += ' ';
    AppendShown(value, subject);
    const std::optional<std::string> path = ResolvePath(subject, value);
    if (path) ExpectDirectory(kSystemFileName, 1, subject, "", *path);
  }

  void CheckFileDirectory(const SystemRecord& system, Field field, std::string_view label) {
    const std::string_view value = system.Text(field);
    const std::string_view directory = DirectoryOf(value);
    if (directory.empty()) return;  // no name, or a file in the current directory
    const std::string subject = std::string(label) + ' ' + Shown(value);
    const std::optional<std::string> path = ResolvePath(subject, directory);
    if (path) ExpectDirectory(kSystemFileName, 1, subject, Shown(directory), *path);
  }

  // Reports `path` when it is no directory. The message is `subject` alone
  // when `directory` is empty, else "subject: directory DIR ...".
  void ExpectDirectory(std::string_view file, uint64_t record, std::string_view subject,
                       std::string_view directory, const std::string& path) {
    const PathKind kind = KindOf(path);
    if (kind == PathKind::kDirectory) return;
    message_.assign(subject);
    if (!directory.empty()) {
      message_ += ": directory ";
      message_ += directory;
    }
    message_ += kind == PathKind::kMissing ? " does not exist" : " is not a directory";
    Emit(file, record, Check::kMissingDirectory);
  }

  void CheckOwnAddresses(const SystemRecord& system) {
    const NodeAddress& main = system.main_address();
    if (IsUnset(main)) {
      Emit(kSystemFileName, 1, Check::kUnsetMainAddress, "main address is unset (0:0/0.0)");
    }
    own_addresses_.push_back(main);
    own_addresses_known_ = true;
    const auto& akas = system.akas();
    for (size_t k = 0; k < akas.size(); ++k) {
      if (IsUnset(akas[k])) continue;
      own_addresses_.push_back(akas[k]);
      const auto aka_text = [&](size_t index) {
        message_ += "AKA ";
        AppendNumber(static_cast<int64_t>(index + 1), message_);
      };
      message_.clear();
      aka_text(k);
      message_ += " (";
      AppendAddress(akas[k], message_);
      message_ += ")";
      const size_t subject_length = message_.size();
      if (akas[k] == main) {
        message_ += " is the main address";
        Emit(kSystemFileName, 1, Check::kAkaIsMain);
      }
      for (size_t earlier = 0; earlier < k; ++earlier) {
        if (akas[earlier] != akas[k]) continue;
        message_.resize(subject_length);
        message_ += " is given before as ";
        aka_text(earlier);
        Emit(kSystemFileName, 1, Check::kDuplicateAka);
        break;
      }
    }
  }

  bool IsOwnAddress(const NodeAddress& address) const {
    for (const NodeAddress& own : own_addresses_) {
      if (own == address) return true;
    }
    return false;
  }

  // The conference name file -------------------------------------------------

  void CheckConferenceFile() {
    if (!conference_reachable_) return;  // its Node 1 path is reported already
    const std::string name = ConferenceFileName(node1_path_);
    conference_file_shown_ = Shown(name);
    const std::string directory = std::string(node1_path_) + "MWORK\\";
    const std::optional<std::string> path = files_.TryResolve(directory);
    if (!path || KindOf(*path) != PathKind::kDirectory) {
      message_ = "directory ";
      AppendShown(directory, message_);
      message_ +=
          path && KindOf(*path) == PathKind::kOther ? " is not a directory" : " does not exist";
      Emit(conference_file_shown_, 0, Check::kMissingDirectory);
      return;
    }
    const auto file = Open(name, conference_file_shown_, true);
    if (!file) return;
    try {
      names_ = ReadConferenceNames(*file);
      conference_names_known_ = true;
    } catch (const FatalError& error) {
      if (sink_failed_) throw;
      Unreadable(conference_file_shown_, 0, error, "cannot be read: ");
      return;
    }
    const uint64_t rest = file->Length() % conference_record::kSize;
    if (rest != 0) {
      PartialRecord(conference_file_shown_, file->RecordCount(conference_record::kSize) + 1, rest,
                    conference_record::kSize);
    }
  }

  // echos.dat ------------------------------------------------------------------

  void CheckEchoAreas() {
    EchoArea area;
    ForEachRecordOf(kEchoAreaFileName, echo_record::kSize, true,
                    [&](uint64_t number, std::string_view bytes) {
                      DecodeEchoArea(number, bytes, area);
                      CheckEchoArea(area);
                    });
  }

  // Starts message_ with "area NAME: ".
  void AreaMessage() {
    message_.assign(area_label_);
    message_ += ": ";
  }

  void CheckEchoArea(const EchoArea& area) {
    const uint64_t record = area.record;
    const std::string_view name = ApplyNulRule(area.name);
    area_label_ = "area ";
    if (name.empty()) {
      area_label_ += "(no name)";
      Emit(kEchoAreaFileName, record, Check::kEmptyEchoName, "area has an empty name");
    } else {
      AppendShown(name, area_label_);
      const auto [earlier, added] = echo_names_.try_emplace(AsciiUpper(name), record);
      if (!added) {
        AreaMessage();
        message_ += "same name as record ";
        AppendNumber(static_cast<int64_t>(earlier->second), message_);
        message_ += " (letter case ignored)";
        Emit(kEchoAreaFileName, record, Check::kDuplicateEchoName);
      }
    }
    if (area.node_count < 0 || area.node_count > static_cast<int>(echo_record::kSlotCount)) {
      AreaMessage();
      message_ += "node count ";
      AppendNumber(area.node_count, message_);
      message_ += " is outside 0 to 100";
      Emit(kEchoAreaFileName, record, Check::kBadNodeCount);
    }
    if (!HasGroupLetter(area.group)) BadGroup(kEchoAreaFileName, record, area.group);
    CheckConference(area);
    node_prefix_.assign(area_label_);
    node_prefix_ += ": node ";
    for (const NodeAddress& node : area.nodes()) {
      if (IsUnset(node)) continue;  // an empty slot, left out of the list
      CheckAreaNode(area, node);
    }
  }

  void BadGroup(std::string_view file, uint64_t record, unsigned char group) {
    AreaMessage();
    message_ += "group byte ";
    AppendNumber(group, message_);
    message_ += " has no group letter";
    Emit(file, record, Check::kBadGroup);
  }

  void CheckConference(const EchoArea& area) {
    if (area.conference < 0 || area.conference > ConferenceNames::kHighest) {
      AreaMessage();
      message_ += "conference number ";
      AppendNumber(area.conference, message_);
      message_ += " is outside 0 to 9999";
      Emit(kEchoAreaFileName, area.record, Check::kBadConference);
      return;
    }
    // Conference 0 is no conference: no record names it.
    if (area.conference == 0 || !conference_names_known_) return;
    if (!names_.Lookup(area.conference).empty()) return;
    AreaMessage();
    message_ += "conference ";
    AppendNumber(area.conference, message_);
    message_ += " has no name in ";
    message_ += conference_file_shown_;
    Emit(kEchoAreaFileName, area.record, Check::kUnknownConference);
  }

  void CheckAreaNode(const EchoArea& area, const NodeAddress& node) {
    // Most nodes are fine: the message is made only for a finding.
    const auto node_message = [&](std::string_view what) {
      message_.assign(node_prefix_);
      AppendAddress(node, message_);
      message_ += what;
    };
    const uint64_t key = AddressKey(node);
    if (area_addresses_.SeenBefore(key, area.record)) {
      node_message(" is listed more than once");
      Emit(kEchoAreaFileName, area.record, Check::kDuplicateNode);
      return;
    }
    if (!links_known_) return;
    const KnownLink* link = links_.Find(key);
    if (link == nullptr) {
      node_message(" has no record in links.dat");
      Emit(kEchoAreaFileName, area.record, Check::kUnknownNode);
      return;
    }
    if (!HasGroupLetter(area.group)) return;  // reported as a bad group
    if (area.group < kGroupFlagCount && HasGroupFlag(link->group_flags, area.group)) return;
    node_message(" has no access to the area's group ");
    message_ += Cp437Glyph(static_cast<unsigned char>(GroupLetterCode(area.group)));
    message_ += " (links.dat record ";
    AppendNumber(static_cast<int64_t>(link->record), message_);
    message_ += ")";
    Emit(kEchoAreaFileName, area.record, Check::kGroupNotGranted);
  }

  // links.dat --------------------------------------------------------------------

  // The first pass, before the echo areas refer to the links: addresses and
  // group flags only, problems left to the second pass.
  void CollectLinks() {
    links_known_ = ForEachRecordOf(
        kLinkFileName, link_record::kSize, false, [&](uint64_t number, std::string_view bytes) {
          const Link link = DecodeLink(number, bytes);
          links_.Add(AddressKey(link.address), KnownLink{number, link.group_flags});
        });
  }

  void CheckLinks() {
    ForEachRecordOf(
        kLinkFileName, link_record::kSize, true,
        [&](uint64_t number, std::string_view bytes) { CheckLink(DecodeLink(number, bytes)); });
  }

  // Starts message_ with "link ADDRESS".
  void LinkMessage(std::string_view what, const NodeAddress& address) {
    message_.assign(what);
    message_ += ' ';
    AppendAddress(address, message_);
  }

  void CheckLink(const Link& link) {
    const uint64_t record = link.record;
    const KnownLink* first = links_.Find(AddressKey(link.address));
    if (first != nullptr && first->record != record) {
      LinkMessage("link", link.address);
      message_ += " is given before in record ";
      AppendNumber(static_cast<int64_t>(first->record), message_);
      Emit(kLinkFileName, record, Check::kDuplicateLink);
    }
    if (ArchiveTypeName(link.archive_type).empty()) {
      LinkMessage("link", link.address);
      message_ += ": archive type ";
      AppendNumber(link.archive_type, message_);
      message_ += " is outside its table (0 to 4)";
      Emit(kLinkFileName, record, Check::kBadArchiveType);
    }
    if (RoutingFlagName(link.routing_flag).empty()) {
      LinkMessage("link", link.address);
      message_ += ": routing flag ";
      AppendNumber(link.routing_flag, message_);
      message_ += " is outside its table (0 to 3)";
      Emit(kLinkFileName, record, Check::kBadRoutingFlag);
    }
    CheckOrigin(kLinkFileName, record, "link", link.address, link.origin);
    if (IsBlank(link.areafix_password)) {
      LinkMessage("link", link.address);
      message_ += " has no Areafix password";
      Emit(kLinkFileName, record, Check::kNoAreafixPassword);
    }
    if (IsBlank(link.pkt_password)) {
      LinkMessage("link", link.address);
      message_ += " has no PKT password";
      Emit(kLinkFileName, record, Check::kNoPktPassword);
    }
  }

  void CheckOrigin(std::string_view file, uint64_t record, std::string_view what,
                   const NodeAddress& address, const NodeAddress& origin) {
    if (!own_addresses_known_ || IsOwnAddress(origin)) return;
    LinkMessage(what, address);
    message_ += ": origin address ";
    AppendAddress(origin, message_);
    message_ += " is neither the main address nor an AKA";
    Emit(file, record, Check::kForeignOrigin);
  }

  // forward.dat ------------------------------------------------------------------

  void CheckUplinks() {
    std::unordered_map<uint64_t, uint64_t> first_records;
    ForEachRecordOf(
        kUplinkFileName, uplink_record::kSize, true, [&](uint64_t number, std::string_view bytes) {
          const Uplink uplink = DecodeUplink(number, bytes);
          const auto [first, added] = first_records.try_emplace(AddressKey(uplink.address), number);
          CheckUplink(uplink, added ? 0 : first->second);
        });
  }

  // `earlier` is the record that gave the same address before, or 0.
  void CheckUplink(const Uplink& uplink, uint64_t earlier) {
    const uint64_t record = uplink.record;
    if (earlier != 0) {
      LinkMessage("uplink", uplink.address);
      message_ += " is given before in record ";
      AppendNumber(static_cast<int64_t>(earlier), message_);
      Emit(kUplinkFileName, record, Check::kDuplicateUplink);
    }
    if (links_known_ && links_.Find(AddressKey(uplink.address)) == nullptr) {
      LinkMessage("uplink", uplink.address);
      message_ += " has no record in links.dat";
      Emit(kUplinkFileName, record, Check::kUnknownUplink);
    }
    if (!HasGroupLetter(uplink.group)) {
      LinkMessage("uplink", uplink.address);
      message_ += ": group byte ";
      AppendNumber(uplink.group, message_);
      message_ += " has no group letter";
      Emit(kUplinkFileName, record, Check::kBadGroup);
    }
    CheckOrigin(kUplinkFileName, record, "uplink", uplink.address, uplink.origin);
  }

  const DosFileSystem& files_;
  const std::function<void(const Finding&)>& sink_;
  bool sink_failed_ = false;  // set while the sink runs: what it throws is not a file's failure
  std::string message_;

  std::string node1_path_;
  bool conference_reachable_ = true;
  std::vector<NodeAddress> own_addresses_;  // the main address and the set AKAs
  bool own_addresses_known_ = false;

  std::string conference_file_shown_;
  ConferenceNames names_;
  bool conference_names_known_ = false;

  LinkTable links_;
  bool links_known_ = false;

  std::unordered_map<std::string, uint64_t> echo_names_;  // upper-cased name: first record
  std::string area_label_;                                // "area NAME"
  std::string node_prefix_;                               // "area NAME: node "
  AreaAddresses area_addresses_;
};

}  // namespace

void CheckConfiguration(const DosFileSystem& files,
                        const std::function<void(const Finding&)>& sink) {
  Checker(files, sink).Run();
}

}  // namespace plux
