#include "check/config_check.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/path_checks.h"
#include "config/address_index.h"
#include "config/codes.h"
#include "config/file_names.h"
#include "config/password.h"
#include "config/read_field.h"
#include "config/walk.h"
#include "platform/ascii.h"
#include "platform/byte_scan.h"
#include "rules/address_fault.h"
#include "rules/control_text.h"
#include "rules/echo_names.h"
#include "rules/echo_tag_fault.h"
#include "rules/husky_value_fault.h"
#include "rules/password_fault.h"
#include "rules/reader_limits.h"

namespace plux {
namespace {

// Unset means equal to a value-initialised address, which the messages write as 0:0/0.0.
bool IsUnset(const NodeAddress& address) { return address == NodeAddress{}; }

// The fields of corvane.dat by name, in file order, for saying which of them
// a short file lacks (bytes 1149 and 1150 are never read).
struct NamedField {
  Field field;
  std::string_view name;
};

// ShortSystemFile lists missing fields in this order, and a field without an entry here is never
// named as missing.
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

// The checks of each file's records as the walk hands them over, against
// what the files before gave (own addresses, conference names) and the
// index of the links.
class Checker final : public ConfigVisitor {
 public:
  // Members are built in the order of their declaration, so out_ must stay declared before paths_,
  // which is given it here.
  Checker(const DosFileSystem& files, const LinkIndex& links, const FindingSink& sink)
      : out_(sink), paths_(files, out_), links_(links) {}

  void OnProblem(const FileProblem& problem) override;
  void OnSystem(const SystemRecord& system) override;
  void OnConferences(const ConferenceNames& names) override;
  // The reader is kept because OnArea passes it on when it looks for an earlier area of the same
  // name; EndFile drops the pointer again.
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    if (file == ConfigFileId::kEchoAreas) echo_records_ = &reader;
  }
  void OnArea(const EchoArea& area) override;
  void OnLink(const Link& link) override;
  void OnUplink(const Uplink& uplink) override;
  void EndFile(ConfigFileId file) override;

 private:
  void Unreadable(std::string_view file, uint64_t record, const FatalError& error);
  bool IndexFailureReached(uint64_t record);
  void ReportIndexFailure();
  // The name a file's findings are given: the conference file's as the PC
  // shows it.
  std::string_view Shown(const FileProblem& problem);

  void ShortSystemFile(const SystemRecord& system);
  void CheckOwnAddresses(const SystemRecord& system);
  bool IsOwnAddress(const NodeAddress& address) const { return IsOwnKey(AddressKey(address)); }
  bool IsOwnKey(uint64_t key) const {
    const unsigned bit = OwnFilterBit(key);
    if ((own_filter_[bit / 64] >> (bit % 64) & 1) == 0) return false;
    return std::binary_search(own_keys_.begin(), own_keys_.end(), key);
  }
  static unsigned OwnFilterBit(uint64_t key) {
    return static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> 56);
  }
  // Says that `what` ("link ADDRESS"), of record `record` of `file`, is one of
  // this system's own addresses where a peer's belongs.
  void OwnAddressAsPeer(std::string_view file, uint64_t record);

  void AreaMessage();
  void CheckTag(std::string_view name, uint64_t record);
  void BadGroup(uint64_t record, unsigned char group);
  void CheckConference(const EchoArea& area);
  void CheckAreaNodes(const EchoArea& area);

  void LinkMessage(std::string_view what, const NodeAddress& address);
  // Says why `address`, which the message ends in, is one no export can
  // write, if it is.
  void CheckWritable(const NodeAddress& address, std::string_view file, uint64_t record);
  // Says what of a password an export cannot carry: `password` is the
  // stored one of `which` ("PKT", "Areafix"), the message starts with its
  // subject; the reader's limits for a session or packet password, if any.
  void CheckPassword(std::string_view file, uint64_t record, std::string_view which,
                     std::string_view field, bool packet_password);
  // Says what of `text` (the sysop name, ...; `what` names it) no export, or
  // Husky's parser reading it as `value`, can take.
  void CheckText(std::string_view file, uint64_t record, std::string_view what,
                 std::string_view text, HuskyValue value);
  void CheckOrigin(std::string_view file, uint64_t record, std::string_view what,
                   const NodeAddress& address, const NodeAddress& origin);

  // One buffer serves all messages. Emit is expected to leave its text in place: CheckOwnAddresses
  // and CheckAreaNodes cut it back to a common beginning and go on from there.
  std::string& message() { return out_.message(); }

  FindingOutput out_;
  PathChecks paths_;
  // Held by reference, so the index must outlive the checker.
  const LinkIndex& links_;

  std::string node1_path_;
  std::vector<uint64_t> own_keys_;  // of the main address and the AKAs that are set, sorted
  // A bit for each own key's hash: a node whose bit is clear (nearly every
  // one) is no own address without a search.
  std::array<uint64_t, 4> own_filter_{};
  // While this is false no origin address is judged, since without a system record each of them
  // would look foreign.
  bool own_addresses_known_ = false;

  std::string conference_file_shown_;
  // Points at the walk's own object, which has to live until the last echo area is checked. While
  // it is null, no conference number is reported as lacking a name.
  const ConferenceNames* names_ = nullptr;  // once the conference file is read

  EchoNames echo_names_;
  RecordReader* echo_records_ = nullptr;  // while echos.dat is walked
  std::string area_label_;                // "area NAME"
  AreaAddresses area_addresses_;

  std::unordered_map<uint64_t, uint64_t> uplink_records_;  // address key: first record
  // Three paths can report the failure (OnProblem, IndexFailureReached and EndFile); this flag
  // keeps it to one finding.
  bool index_failure_reported_ = false;
};

// What the walk could not read ------------------------------------------------

std::string_view Checker::Shown(const FileProblem& problem) {
  // For the conference file the returned view points into conference_file_shown_, so it holds only
  // until that member is next assigned.
  if (problem.file != ConfigFileId::kConferences) return problem.name;
  conference_file_shown_ = plux::Shown(problem.name);
  return conference_file_shown_;
}

// Record 0 stands for the whole file and selects the first wording. The reason comes from the
// error's file detail when it has one, else from the general message of its code.
void Checker::Unreadable(std::string_view file, uint64_t record, const FatalError& error) {
  // In the words the report's line naming the file would use.
  message() = record == 0 ? "cannot be read: " : "cannot be read from this record on: ";
  message() += error.file() ? error.file()->Reason() : std::string(ErrorMessage(error.code()));
  out_.Emit(file, record, Check::kUnreadableFile);
}

void Checker::OnProblem(const FileProblem& problem) {
  using Kind = FileProblem::Kind;
  // An unmapped Node 1 path is a finding of corvane.dat already.
  if (problem.kind == Kind::kUnreachable) return;
  // Once links.dat failed to read for the index, that failure is its problem.
  if (problem.file == ConfigFileId::kLinks && links_.failure()) {
    ReportIndexFailure();
    return;
  }
  const std::string_view file = Shown(problem);
  // Only a file that is missing, or unreadable from its start, can be put down to its directory.
  // When ConferenceDirectoryMissing returns true, no finding is added for the file itself.
  const bool whole_file =
      problem.kind == Kind::kMissing || (problem.kind == Kind::kUnreadable && problem.record == 0);
  if (whole_file && problem.file == ConfigFileId::kConferences &&
      paths_.ConferenceDirectoryMissing(node1_path_, file)) {
    return;
  }
  switch (problem.kind) {
    case Kind::kMissing:
      out_.Emit(file, 0, Check::kMissingFile, "file does not exist");
      return;
    case Kind::kUnreadable:
      Unreadable(file, problem.record, *problem.error);
      return;
    case Kind::kPartialRecord:
      message() = "ends in a partial record of ";
      AppendDecimal(problem.partial_bytes, message());
      message() += " bytes (records are ";
      AppendDecimal(problem.record_size, message());
      message() += " bytes), which is never read";
      out_.Emit(file, problem.record, Check::kPartialRecord);
      return;
    // The early return above has dealt with this kind already; the case is here to complete the
    // switch.
    case Kind::kUnreachable:
      return;
  }
}

// corvane.dat ------------------------------------------------------------------

void Checker::OnSystem(const SystemRecord& system) {
  node1_path_ = system.node1_path();
  if (system.file_length() < system_record::kBytesRead) ShortSystemFile(system);
  paths_.CheckSystemPaths(system);
  CheckText(kSystemFileName, 1, "origin line", system.Text(system_record::kOriginLine),
            HuskyValue::kName);
  CheckText(kSystemFileName, 1, "sysop name", system.Text(system_record::kSysopName),
            HuskyValue::kName);
  CheckOwnAddresses(system);
}

// Whether CheckText finds nothing in `text` at one look: plain printable
// ASCII (shown as it is, no control character) that Husky reads as it is.
// Most texts are; their message is never made.
bool IsCleanText(std::string_view text, HuskyValue value) {
  return text.empty() ||
         (IsPlainAscii(text) && HuskyValueFaultOf(text, value) == HuskyValueFault::kNone);
}

void Checker::CheckText(std::string_view file, uint64_t record, std::string_view what,
                        std::string_view text, HuskyValue value) {
  if (IsCleanText(text, value)) return;
  message().assign(what);
  message() += " \"";
  const size_t shown = message().size();
  AppendShown(text, message());
  const size_t end = message().size();
  if (HasControl(text)) {
    message() += "\" has a control character, which no export can write";
    out_.Emit(file, record, Check::kControlCharacter);
  }
  // Husky gets the text as the PC shows it, in UTF-8, controls as glyphs.
  const HuskyValueFault fault =
      HuskyValueFaultOf(std::string_view(message()).substr(shown, end - shown), value);
  if (fault == HuskyValueFault::kNone) return;
  message().resize(end);
  message() += "\" has ";
  message() += HuskyValueFaultText(fault);
  out_.Emit(file, record, Check::kHuskyText);
}

// A field is missing when it ends past the file's length, and partly missing when it also starts
// before it. For a field from offset 100 to 150, a length of 120 gives "(partly)", a length of 100
// names it without the suffix, and a length of 150 leaves it out.
void Checker::ShortSystemFile(const SystemRecord& system) {
  const uint64_t length = system.file_length();
  message() = "file is ";
  AppendDecimal(length, message());
  message() += " bytes, shorter than the ";
  AppendDecimal(system_record::kBytesRead, message());
  message() += " its settings take; missing:";
  const char* separator = " ";
  for (const NamedField& named : kSystemFields) {
    if (named.field.end() <= length) continue;
    message() += separator;
    message() += named.name;
    if (named.field.offset < length) message() += " (partly)";
    separator = ", ";
  }
  out_.Emit(kSystemFileName, 0, Check::kShortSystemFile);
}

void Checker::CheckOwnAddresses(const SystemRecord& system) {
  const NodeAddress& main = system.main_address();
  if (IsUnset(main)) {
    out_.Emit(kSystemFileName, 1, Check::kUnsetMainAddress, "main address is unset (0:0/0.0)");
  } else {
    own_keys_.push_back(AddressKey(main));
    message() = "main address ";
    AppendAddress(main, message());
    CheckWritable(main, kSystemFileName, 1);
  }
  own_addresses_known_ = true;
  const auto& akas = system.akas();
  for (size_t k = 0; k < akas.size(); ++k) {
    if (IsUnset(akas[k])) continue;
    own_keys_.push_back(AddressKey(akas[k]));
    const auto aka_text = [&](size_t index) {
      message() += "AKA ";
      AppendDecimal(index + 1, message());
    };
    message().clear();
    aka_text(k);
    message() += " (";
    AppendAddress(akas[k], message());
    message() += ")";
    const size_t subject_length = message().size();
    CheckWritable(akas[k], kSystemFileName, 1);
    message().resize(subject_length);
    if (akas[k] == main) {
      message() += " is the main address";
      out_.Emit(kSystemFileName, 1, Check::kAkaIsMain);
    }
    for (size_t earlier = 0; earlier < k; ++earlier) {
      if (akas[earlier] != akas[k]) continue;
      message().resize(subject_length);
      message() += " is given before as ";
      aka_text(earlier);
      out_.Emit(kSystemFileName, 1, Check::kDuplicateAka);
      break;
    }
  }
  std::sort(own_keys_.begin(), own_keys_.end());
  for (const uint64_t key : own_keys_) {
    const unsigned bit = OwnFilterBit(key);
    own_filter_[bit / 64] |= uint64_t{1} << (bit % 64);
  }
}

void Checker::OwnAddressAsPeer(std::string_view file, uint64_t record) {
  message() += " is an address of this system (the main address or an AKA)";
  out_.Emit(file, record, Check::kOwnAddress);
}

// The conference name file ------------------------------------------------------

void Checker::OnConferences(const ConferenceNames& names) {
  names_ = &names;
  conference_file_shown_ = plux::Shown(ConferenceFileName(node1_path_));
  for (int number = 1; number <= ConferenceNames::kHighest; ++number) {
    const std::string_view name = names.Lookup(number);
    if (IsCleanText(name, HuskyValue::kQuoted)) continue;
    std::string what = "conference ";
    AppendDecimal(number, what);
    what += "'s name";
    CheckText(conference_file_shown_, static_cast<uint64_t>(number), what, name,
              HuskyValue::kQuoted);
  }
}

// echos.dat ---------------------------------------------------------------------

// Starts the message with "area NAME: ".
void Checker::AreaMessage() {
  message().assign(area_label_);
  message() += ": ";
}

void Checker::OnArea(const EchoArea& area) {
  const uint64_t record = area.record;
  const std::string_view name = ApplyNulRule(area.name);
  area_label_ = "area ";
  if (name.empty()) {
    area_label_ += "(no name)";
    out_.Emit(kEchoAreaFileName, record, Check::kEmptyEchoName, "area has an empty name");
  } else {
    AppendShown(name, area_label_);
    CheckTag(name, record);
    if (const uint64_t earlier = echo_names_.FirstWithName(name, record, *echo_records_)) {
      AreaMessage();
      message() += "same name as record ";
      AppendDecimal(earlier, message());
      message() += " (letter case ignored)";
      out_.Emit(kEchoAreaFileName, record, Check::kDuplicateEchoName);
    }
  }
  if (area.node_count < 0 || area.node_count > static_cast<int>(echo_record::kSlotCount)) {
    AreaMessage();
    message() += "node count ";
    AppendDecimal(area.node_count, message());
    message() += " is outside 0 to 100";
    out_.Emit(kEchoAreaFileName, record, Check::kBadNodeCount);
  }
  if (!HasGroupLetter(area.group)) BadGroup(record, area.group);
  CheckConference(area);
  if (own_addresses_known_ && !IsOwnAddress(area.seen_by)) {
    AreaMessage();
    message() += "SeenBy address ";
    AppendAddress(area.seen_by, message());
    message() += " is neither the main address nor an AKA";
    out_.Emit(kEchoAreaFileName, record, Check::kForeignSeenBy);
  }
  CheckAreaNodes(area);
}

// A name that is not empty, as a tag of the exports' readers.
void Checker::CheckTag(std::string_view name, uint64_t record) {
  const EchoTagFault fault = EchoTagFaultOf(name);
  if (fault != EchoTagFault::kNone) {
    AreaMessage();
    message() += fault == EchoTagFault::kBlank ? "its name has a blank"
                                               : "its name has a byte outside printable ASCII";
    message() += ", which an echomail tag cannot carry";
    out_.Emit(kEchoAreaFileName, record, Check::kBadEchoTag);
    return;
  }
  for (const ReaderLimits* reader : kAllReaders) {
    const ReservedTag* reserved = ReservedTagOf(*reader, name);
    if (reserved == nullptr) continue;
    AreaMessage();
    message() += reader->reader;
    message() += " takes a tag ";
    message() += reserved->tag;
    message() += reserved->prefix ? "... for " : " for ";
    message() += reserved->meaning;
    out_.Emit(kEchoAreaFileName, record, Check::kReservedEchoTag);
  }
  if (const HuskyValueFault husky = HuskyValueFaultOf(name, HuskyValue::kWord);
      husky != HuskyValueFault::kNone) {
    AreaMessage();
    message() += "its name has ";
    message() += HuskyValueFaultText(husky);
    out_.Emit(kEchoAreaFileName, record, Check::kHuskyText);
  }
}

void Checker::BadGroup(uint64_t record, unsigned char group) {
  AreaMessage();
  message() += "group byte ";
  AppendDecimal(group, message());
  message() += " has no group letter";
  out_.Emit(kEchoAreaFileName, record, Check::kBadGroup);
}

void Checker::CheckConference(const EchoArea& area) {
  if (area.conference < 0 || area.conference > ConferenceNames::kHighest) {
    AreaMessage();
    message() += "conference number ";
    AppendDecimal(area.conference, message());
    message() += " is outside 0 to 9999";
    out_.Emit(kEchoAreaFileName, area.record, Check::kBadConference);
    return;
  }
  // Conference 0 is no conference: no record names it.
  if (area.conference == 0 || names_ == nullptr) return;
  if (const std::string_view name = names_->Lookup(area.conference); !name.empty()) {
    // The fidoconfig export writes the name after the tag, on one line.
    if (HuskyVariableAcross(ApplyNulRule(area.name), name)) {
      AreaMessage();
      message() +=
          "its name's \"[\" and its conference's name's \"]\" make a [NAME], which Husky's "
          "programs replace by an environment variable";
      out_.Emit(kEchoAreaFileName, area.record, Check::kHuskyText);
    }
    return;
  }
  AreaMessage();
  message() += "conference ";
  AppendDecimal(area.conference, message());
  message() += " has no name in ";
  message() += conference_file_shown_;
  out_.Emit(kEchoAreaFileName, area.record, Check::kUnknownConference);
}

void Checker::CheckAreaNodes(const EchoArea& area) {
  // What is the same for every node of the area is worked out once: whether
  // the links are known, and which of the link's group flags grants the
  // area's group (none for a group past Z; a byte without a letter is a bad
  // group already, and no node is held against it).
  const bool links_known = links_.known();
  const bool group_checked = HasGroupLetter(area.group);
  const uint32_t group_flag = area.group < kGroupFlagCount ? uint32_t{1} << area.group : 0;
  // Every node's message begins "area NAME: node ": it is made once, and each
  // finding's message goes on from it.
  message().assign(area_label_);
  message() += ": node ";
  const size_t prefix = message().size();
  const auto emit = [&](const NodeAddress& node, std::string_view what, Check check) {
    message().resize(prefix);
    AppendAddress(node, message());
    message() += what;
    out_.Emit(kEchoAreaFileName, area.record, check);
  };
  area_addresses_.BeginArea();
  for (const NodeAddress& node : area.nodes()) {
    const uint64_t key = AddressKey(node);
    if (key == 0) continue;  // an empty slot, left out of the list
    switch (area_addresses_.Add(key)) {
      case AreaAddresses::Seen::kOnce:
        break;
      case AreaAddresses::Seen::kTwice:  // said once, however often it is listed
        emit(node, " is listed more than once", Check::kDuplicateNode);
        continue;
      case AreaAddresses::Seen::kMore:
        continue;
    }
    if (IsOwnKey(key)) {
      message().resize(prefix);
      AppendAddress(node, message());
      OwnAddressAsPeer(kEchoAreaFileName, area.record);
    }
    if (HuskyAddressFaultOf(node) != HuskyAddressFault::kNone) {
      message().resize(prefix);
      AppendAddress(node, message());
      CheckWritable(node, kEchoAreaFileName, area.record);
    }
    if (!links_known) continue;
    const KnownLink* link = links_.Find(key);
    if (link == nullptr) {
      emit(node, " has no record in links.dat", Check::kUnknownNode);
      continue;
    }
    if (!group_checked || (link->group_flags & group_flag) != 0) continue;
    message().resize(prefix);
    AppendAddress(node, message());
    message() += " has no access to the area's group ";
    message() += Cp437Glyph(static_cast<unsigned char>(GroupLetterCode(area.group)));
    message() += " (links.dat record ";
    AppendDecimal(link->record, message());
    message() += ")";
    out_.Emit(kEchoAreaFileName, area.record, Check::kGroupNotGranted);
  }
}

// links.dat -----------------------------------------------------------------------

// Starts the message with "link ADDRESS" (or "uplink ADDRESS").
void Checker::LinkMessage(std::string_view what, const NodeAddress& address) {
  // The assignment discards whatever message was in the buffer, so callers need not clear it
  // first.
  message().assign(what);
  message() += ' ';
  AppendAddress(address, message());
}

void Checker::CheckWritable(const NodeAddress& address, std::string_view file, uint64_t record) {
  const HuskyAddressFault fault = HuskyAddressFaultOf(address);
  if (fault == HuskyAddressFault::kNone) return;
  message() += HuskyAddressFaultText(fault);
  out_.Emit(file, record, Check::kUnwritableAddress);
}

void Checker::CheckPassword(std::string_view file, uint64_t record, std::string_view which,
                            std::string_view field, bool packet_password) {
  const std::string_view password = StoredPassword(field);
  if (password.empty()) return;
  const size_t subject = message().size();
  message() += ": its ";
  message() += which;
  message() += " password ";
  if (PasswordFaultOf(password) == PasswordBytesFault::kOutsidePrintableAscii) {
    message() += "has a byte outside printable ASCII, which no export can carry";
    out_.Emit(file, record, Check::kNonAsciiPassword);
    return;
  }
  if (const HuskyValueFault husky = HuskyValueFaultOf(password, HuskyValue::kRestOfLine);
      husky != HuskyValueFault::kNone) {
    message() += "has ";
    message() += HuskyValueFaultText(husky);
    out_.Emit(file, record, Check::kHuskyText);
    message().resize(subject);
    message() += ": its ";
    message() += which;
    message() += " password ";
  }
  if (!packet_password) return;
  // The readers that take it as a session or packet password.
  for (const ReaderLimits* reader : {&kBinkdLimits, &kCrashMailLimits}) {
    const PasswordBytesFault fault = PasswordFaultOf(password, reader->password);
    if (fault == PasswordBytesFault::kNone) continue;
    switch (fault) {
      case PasswordBytesFault::kSeparator:
        message() += "has a comma, which ";
        message() += reader->reader;
        message() += " reads as a separator";
        break;
      case PasswordBytesFault::kLeadingDash:
        message() += "has a \"-\" first, which ";
        message() += reader->reader;
        message() += " reads as an option";
        break;
      case PasswordBytesFault::kTooLong:
        message() += "is ";
        AppendDecimal(password.size(), message());
        message() += " bytes, more than the ";
        AppendDecimal(reader->password.bytes, message());
        message() += " of a packet header that ";
        message() += reader->reader;
        message() += " keeps";
        break;
      case PasswordBytesFault::kOutsidePrintableAscii:
      case PasswordBytesFault::kNone:
        break;
    }
    out_.Emit(file, record, Check::kUnwritablePassword);
    message().resize(subject);
    message() += ": its ";
    message() += which;
    message() += " password ";
  }
}

// links.dat is checked as the index saw it: from the record where reading it
// for the index failed, its records are not checked, and that failure is
// said in their place, once.
bool Checker::IndexFailureReached(uint64_t record) {
  const auto& failure = links_.failure();
  // With a failure at record 5, record 4 is still checked, while 5 and those after it are not.
  if (!failure || record < failure->record) return false;
  ReportIndexFailure();
  return true;
}

// Callers must know that links_.failure() holds a value, since it is read here without a test.
void Checker::ReportIndexFailure() {
  if (index_failure_reported_) return;
  index_failure_reported_ = true;
  Unreadable(kLinkFileName, links_.failure()->record, links_.failure()->error);
}

// The reader is let go with its file. A links.dat failure is also reported here, for a walk that
// ended without handing over a record or a problem that would have brought it up.
void Checker::EndFile(ConfigFileId file) {
  if (file == ConfigFileId::kEchoAreas) echo_records_ = nullptr;
  if (file == ConfigFileId::kLinks && links_.failure()) ReportIndexFailure();
}

void Checker::OnLink(const Link& link) {
  if (IndexFailureReached(link.record)) return;
  const uint64_t record = link.record;
  const KnownLink* first = links_.Find(AddressKey(link.address));
  if (first != nullptr && first->record != record) {
    LinkMessage("link", link.address);
    AppendGivenBefore(first->record, message());
    out_.Emit(kLinkFileName, record, Check::kDuplicateLink);
  }
  if (IsOwnAddress(link.address)) {
    LinkMessage("link", link.address);
    OwnAddressAsPeer(kLinkFileName, record);
  }
  LinkMessage("link", link.address);
  CheckWritable(link.address, kLinkFileName, record);
  if (ArchiveTypeName(link.archive_type).empty()) {
    LinkMessage("link", link.address);
    message() += ": archive type ";
    AppendDecimal(link.archive_type, message());
    message() += " is outside its table (0 to 4)";
    out_.Emit(kLinkFileName, record, Check::kBadArchiveType);
  }
  if (RoutingFlagName(link.routing_flag).empty()) {
    LinkMessage("link", link.address);
    message() += ": routing flag ";
    AppendDecimal(link.routing_flag, message());
    message() += " is outside its table (0 to 3)";
    out_.Emit(kLinkFileName, record, Check::kBadRoutingFlag);
  }
  if (link.group_flags >> kGroupFlagCount != 0) {
    LinkMessage("link", link.address);
    message() += ": group flags beyond Z (bits 26 to 31) have no group letter";
    out_.Emit(kLinkFileName, record, Check::kBadGroup);
  }
  CheckOrigin(kLinkFileName, record, "link", link.address, link.origin);
  if (!PasswordIsSet(link.areafix_password)) {
    LinkMessage("link", link.address);
    message() += " has no Areafix password";
    out_.Emit(kLinkFileName, record, Check::kNoAreafixPassword);
  }
  if (!PasswordIsSet(link.pkt_password)) {
    LinkMessage("link", link.address);
    message() += " has no PKT password";
    out_.Emit(kLinkFileName, record, Check::kNoPktPassword);
  }
  LinkMessage("link", link.address);
  CheckPassword(kLinkFileName, record, "PKT", link.pkt_password, true);
  LinkMessage("link", link.address);
  CheckPassword(kLinkFileName, record, "Areafix", link.areafix_password, false);
}

void Checker::CheckOrigin(std::string_view file, uint64_t record, std::string_view what,
                          const NodeAddress& address, const NodeAddress& origin) {
  // An unset origin gets no exception: 0:0/0.0 is reported as foreign unless the main address is
  // unset too.
  if (!own_addresses_known_ || IsOwnAddress(origin)) return;
  LinkMessage(what, address);
  message() += ": origin address ";
  AppendAddress(origin, message());
  message() += " is neither the main address nor an AKA";
  out_.Emit(file, record, Check::kForeignOrigin);
}

// forward.dat -----------------------------------------------------------------------

void Checker::OnUplink(const Uplink& uplink) {
  const uint64_t record = uplink.record;
  const auto [first, added] = uplink_records_.try_emplace(AddressKey(uplink.address), record);
  if (!added) {
    LinkMessage("uplink", uplink.address);
    AppendGivenBefore(first->second, message());
    out_.Emit(kUplinkFileName, record, Check::kDuplicateUplink);
  }
  if (links_.known() && links_.Find(AddressKey(uplink.address)) == nullptr) {
    LinkMessage("uplink", uplink.address);
    message() += " has no record in links.dat";
    out_.Emit(kUplinkFileName, record, Check::kUnknownUplink);
  }
  if (IsOwnAddress(uplink.address)) {
    LinkMessage("uplink", uplink.address);
    OwnAddressAsPeer(kUplinkFileName, record);
  }
  LinkMessage("uplink", uplink.address);
  CheckWritable(uplink.address, kUplinkFileName, record);
  const std::string_view echo_list = ApplyNulRule(uplink.echo_list);
  if (!echo_list.empty()) {
    LinkMessage("uplink", uplink.address);
    message() += ": echo list file ";
    AppendShown(echo_list, message());
    const std::string subject = message();  // the message is made afresh from it
    paths_.CheckEchoListFile(record, subject, echo_list);
  }
  if (!HasGroupLetter(uplink.group)) {
    LinkMessage("uplink", uplink.address);
    message() += ": group byte ";
    AppendDecimal(uplink.group, message());
    message() += " has no group letter";
    out_.Emit(kUplinkFileName, record, Check::kBadGroup);
  }
  CheckOrigin(kUplinkFileName, record, "uplink", uplink.address, uplink.origin);
  LinkMessage("uplink", uplink.address);
  CheckPassword(kUplinkFileName, record, "Areafix", uplink.areafix_password, false);
}

// Each run needs a new Checker, because own addresses, names seen, uplink records and the failure
// flag build up during a walk and are not reset.
void RunChecks(const DosFileSystem& files, const LinkIndex& links, const WalkPolicy& policy,
               const FindingSink& sink) {
  Checker checker(files, links, sink);
  WalkConfiguration(files, policy, checker);
}

}  // namespace

// This form reads links.dat twice: alone to fill the index, then again in its place in the full
// walk, where its records are checked.
void CheckConfiguration(const DosFileSystem& files, const FindingSink& sink) {
  // The index first: the echo areas, before links.dat in the walk, refer to
  // the links. Its problems are the second pass's findings.
  LinkIndex links;
  WalkFile(ConfigFileId::kLinks, files, WalkPolicy::Check(), links);
  RunChecks(files, links, WalkPolicy::Check(), sink);
}

// For a caller that has filled the index already. It must be complete before the call and stay
// alive through it; the checks are the same, and only the walk's policy differs.
void CheckConfiguration(const DosFileSystem& files, const LinkIndex& links,
                        const FindingSink& sink) {
  RunChecks(files, links, WalkPolicy::CheckAfterReading(), sink);
}

}  // namespace plux
