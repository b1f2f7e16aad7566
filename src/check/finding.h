// What the configuration check finds: one finding per problem, each of a
// check from one fixed table whose names never change (users grep for them),
// and the line form compilers use: "file:record: error: message [name]".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plux {

// How bad a finding is: an error makes the processor misbehave or means
// damaged data; a warning is legal but likely a mistake.
enum class Severity { kError, kWarning };

// Every check, in the order of kChecks.
enum class Check {
  kMissingFile,
  kUnreadableFile,
  kPartialRecord,
  kShortSystemFile,
  kMissingDirectory,
  kUnmappedDrive,
  kBadPath,
  kEmptyEchoName,
  kDuplicateEchoName,
  kBadNodeCount,
  kBadGroup,
  kBadConference,
  kUnknownConference,
  kUnknownNode,
  kUnknownUplink,
  kDuplicateLink,
  kDuplicateUplink,
  kBadArchiveType,
  kBadRoutingFlag,
  kUnsetMainAddress,
  kAkaIsMain,
  kDuplicateAka,
  kDuplicateNode,
  kGroupNotGranted,
  kForeignOrigin,
  kOwnAddress,
  kForeignSeenBy,
  kUnwritableAddress,
  kBadEchoTag,
  kReservedEchoTag,
  kUnwritablePath,
  kUnwritablePassword,
  kNonAsciiPassword,
  kControlCharacter,
  kHuskyText,
  kNoAreafixPassword,
  kNoPktPassword,
};

// One row of the check table: the stable name, the severity and what the
// check looks for, in one line (the manual page says the same).
struct CheckInfo {
  Check check;
  std::string_view name;
  Severity severity;
  std::string_view summary;
};

inline constexpr std::array kChecks = {
    CheckInfo{Check::kMissingFile, "missing-file", Severity::kError,
              "a configuration file, or an uplink's echo list file, does not exist"},
    CheckInfo{Check::kUnreadableFile, "unreadable-file", Severity::kError,
              "a configuration file exists but cannot be read"},
    CheckInfo{Check::kPartialRecord, "partial-record", Severity::kError,
              "a file of records ends in a partial record, which is never read"},
    CheckInfo{Check::kShortSystemFile, "short-system-file", Severity::kError,
              "corvane.dat is shorter than its layout; the fields it lacks read as empty"},
    CheckInfo{Check::kMissingDirectory, "missing-directory", Severity::kError,
              "a directory of the Path section, of the EchoList or LogFile file, or the "
              "MWORK directory below the Node 1 path is missing or not a directory"},
    CheckInfo{Check::kUnmappedDrive, "unmapped-drive", Severity::kError,
              "a path uses a drive letter X: whose PLUX_DRIVE_X is not set, or begins at a "
              "root without a drive"},
    CheckInfo{Check::kBadPath, "bad-path", Severity::kError, "a path breaks the DOS naming rules"},
    CheckInfo{Check::kEmptyEchoName, "empty-echo-name", Severity::kError,
              "an echo area has an empty name"},
    CheckInfo{Check::kDuplicateEchoName, "duplicate-echo-name", Severity::kError,
              "two echo areas have the same name, letter case ignored"},
    CheckInfo{Check::kBadNodeCount, "bad-node-count", Severity::kError,
              "an echo area's node count is outside 0 to 100"},
    CheckInfo{Check::kBadGroup, "bad-group", Severity::kError,
              "an echo area's or uplink's group byte is 191 or more, or a link's group flags "
              "set a bit beyond Z (no group letter)"},
    CheckInfo{Check::kBadConference, "bad-conference", Severity::kError,
              "an echo area's conference number is outside 0 to 9999"},
    CheckInfo{Check::kUnknownConference, "unknown-conference", Severity::kError,
              "an echo area's conference (1 to 9999) has no name in the conference file"},
    CheckInfo{Check::kUnknownNode, "unknown-node", Severity::kError,
              "a node of an echo area has no record in links.dat"},
    CheckInfo{Check::kUnknownUplink, "unknown-uplink", Severity::kError,
              "an uplink has no record in links.dat"},
    CheckInfo{Check::kDuplicateLink, "duplicate-link", Severity::kError,
              "a link's address is given twice in links.dat"},
    CheckInfo{Check::kDuplicateUplink, "duplicate-uplink", Severity::kError,
              "an uplink's address is given twice in forward.dat"},
    CheckInfo{Check::kBadArchiveType, "bad-archive-type", Severity::kError,
              "a link's archive type is outside its table (0 to 4)"},
    CheckInfo{Check::kBadRoutingFlag, "bad-routing-flag", Severity::kError,
              "a link's routing flag is outside its table (0 to 3)"},
    CheckInfo{Check::kUnsetMainAddress, "unset-main-address", Severity::kWarning,
              "the main address is unset (0:0/0.0)"},
    CheckInfo{Check::kAkaIsMain, "aka-is-main", Severity::kWarning, "an AKA is the main address"},
    CheckInfo{Check::kDuplicateAka, "duplicate-aka", Severity::kWarning, "an AKA is given twice"},
    CheckInfo{Check::kDuplicateNode, "duplicate-node", Severity::kWarning,
              "a node is listed more than once in one echo area"},
    CheckInfo{Check::kGroupNotGranted, "group-not-granted", Severity::kWarning,
              "a node is linked to an echo area whose group its link does not grant"},
    CheckInfo{Check::kForeignOrigin, "foreign-origin", Severity::kWarning,
              "a link's or uplink's origin address is neither the main address nor an AKA"},
    CheckInfo{Check::kOwnAddress, "own-address", Severity::kWarning,
              "a node of an echo area, a link or an uplink is one of this system's own "
              "addresses"},
    CheckInfo{Check::kForeignSeenBy, "foreign-seen-by", Severity::kWarning,
              "an echo area's SeenBy address is neither the main address nor an AKA"},
    // What the exports' readers cannot take: the report is fine with it.
    CheckInfo{Check::kUnwritableAddress, "unwritable-address", Severity::kWarning,
              "an address of this system, a link, an uplink or an area's node is no FidoNet "
              "address (zone 0 or below, or a negative word), which no export can write, or "
              "one Husky's parser refuses (net 0, a point of a net host)"},
    CheckInfo{Check::kBadEchoTag, "bad-echo-tag", Severity::kWarning,
              "an echo area's name has a blank or a byte outside printable ASCII, which an "
              "echomail tag cannot carry"},
    CheckInfo{Check::kReservedEchoTag, "reserved-echo-tag", Severity::kWarning,
              "an echo area's name is a tag an export's reader reserves (CrashMail II's BAD, "
              "DEFAULT and DEFAULT_*, and NETMAIL, its export's netmail area)"},
    CheckInfo{Check::kUnwritablePath, "unwritable-path", Severity::kWarning,
              "a path maps to a Linux path longer than CrashMail II keeps of it, one that is "
              "not UTF-8 text, or one Husky's parser refuses"},
    CheckInfo{Check::kUnwritablePassword, "unwritable-password", Severity::kWarning,
              "a link's PKT password has a comma or a \"-\" first, which binkd cannot take, or "
              "is longer than the 8 bytes of a packet header"},
    CheckInfo{Check::kNonAsciiPassword, "non-ascii-password", Severity::kWarning,
              "a password has a byte outside printable ASCII, which no export can carry"},
    CheckInfo{Check::kControlCharacter, "control-character", Severity::kWarning,
              "the sysop name, the origin line or a conference name has a control character, "
              "which no export can write"},
    CheckInfo{Check::kHuskyText, "husky-text", Severity::kWarning,
              "the sysop name, the origin line, an echo area's name, a conference name or a "
              "password holds what Husky's parser reads as something else (a backtick, a "
              "[NAME], a \"#\" between blanks, blanks around it, a quote)"},
    CheckInfo{Check::kNoAreafixPassword, "no-areafix-password", Severity::kWarning,
              "a link has no Areafix password"},
    CheckInfo{Check::kNoPktPassword, "no-pkt-password", Severity::kWarning,
              "a link has no PKT password"},
};

// The table row of `check`.
constexpr const CheckInfo& InfoOf(Check check) { return kChecks[static_cast<size_t>(check)]; }

// One finding. Its texts are UTF-8 without control characters (configuration
// bytes are shown as the PC shows them) and are valid only while the finding
// is being handed over.
struct Finding {
  std::string_view file;  // the file as the configuration names it
  uint64_t record = 0;    // from 1; 0 for the whole file
  Check check = Check::kMissingFile;
  std::string_view message;

  Severity severity() const { return InfoOf(check).severity; }
  std::string_view check_name() const { return InfoOf(check).name; }
};

// "error" or "warning".
constexpr std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

// Appends "file:record: severity: message [name]" and a line end to `out`.
void AppendFindingLine(const Finding& finding, std::string& out);

// The most bytes the finding's line can take, its line end included.
size_t MaxFindingLineLength(const Finding& finding);

// Writes the finding's line at `out`, which has room for
// MaxFindingLineLength bytes; returns the end of the line.
char* PutFindingLine(const Finding& finding, char* out);

// Counts of findings, and the summary line "3 errors, 1 warning".
struct FindingCounts {
  uint64_t errors = 0;
  uint64_t warnings = 0;

  void Add(const Finding& finding) {
    ++(finding.severity() == Severity::kError ? errors : warnings);
  }
  std::string Summary() const;
};

}  // namespace plux
