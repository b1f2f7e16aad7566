#include "json/json_export.h"

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "check/config_check.h"
#include "check/finding.h"
#include "check/link_index.h"
#include "config/codes.h"
#include "config/file_names.h"
#include "config/read_field.h"
#include "config/redaction.h"
#include "config/walk.h"
#include "json/finding_json.h"
#include "json/json_writer.h"
#include "platform/ascii.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"
#include "rules/dos_path.h"

namespace plux {
namespace {

using namespace system_record;

// Skeletons written whole: a text, a quoted address, and a code object as
// Coded writes it, its members at `depth`.
char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

char* PutQuotedAddress(char* at, const NodeAddress& address) {
  *at++ = '"';
  at += FormatAddressTo(address, at);
  *at++ = '"';
  return at;
}

char* PutCoded(char* at, int depth, std::string_view name, unsigned char code) {
  *at++ = '{';
  at = JsonWriter::PutKey(at, depth, "\"name\": ");
  if (name.empty()) {
    at = Put(at, "null");
  } else {
    *at++ = '"';
    at = Put(at, name);  // the program's own name for the code
    *at++ = '"';
  }
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"code\": ");
  at = PutDecimal(int64_t{code}, at);
  at = JsonWriter::PutNewLine(at, depth - 1);
  *at++ = '}';
  return at;
}

// A small code with its name from the code's table; a code outside the table
// has no name (null).
void Coded(JsonWriter& json, std::string_view key, std::string_view name, unsigned char code) {
  json.Key(key);
  const int depth = json.depth() + 1;
  if (depth > JsonWriter::kMaxDepth) std::abort();
  char* at =
      json.BeginValue(4 * (1 + 2 * JsonWriter::kMaxDepth) + 32 + name.size() + kMaxDecimalLength);
  json.EndValue(PutCoded(at, depth, name, code));
}

// An area's or an uplink's group: its letter, or null for a byte that has none.
char* PutGroup(char* at, unsigned char group) {
  if (!HasGroupLetter(group)) return Put(at, "null");
  const char letter = GroupLetterCode(group);
  return JsonWriter::PutText(at, std::string_view(&letter, 1), true);
}

void Group(JsonWriter& json, unsigned char group) {
  json.Key("group");
  json.EndValue(PutGroup(json.BeginValue(JsonWriter::kMaxExpansion + 2), group));
}

void TextMember(JsonWriter& json, std::string_view key, std::string_view text) {
  json.Key(key);
  json.String(text);
}

void AddressMember(JsonWriter& json, std::string_view key, const NodeAddress& address) {
  json.Key(key);
  json.Address(address);
}

// The set addresses of a list, as the report's address lists show them.
void AddressArray(JsonWriter& json, std::string_view key, std::span<const NodeAddress> list) {
  json.Key(key);
  json.AddressArray(list);
}

void System(JsonWriter& json, const SystemRecord& system) {
  json.Key("system");
  json.BeginObject();
  AddressMember(json, "main_address", system.main_address());
  Coded(json, "mailer", MailerName(system.mailer_type()), system.mailer_type());
  TextMember(json, "sysop_name", system.Text(kSysopName));
  TextMember(json, "origin_line", system.Text(kOriginLine));
  AddressArray(json, "akas", system.akas());
  json.EndObject();
}

// Each path as stored and the Linux path it maps to (null when it cannot be
// mapped: a drive without its PLUX_DRIVE_ variable, a path from the root of no
// drive, a name the DOS rules refuse, a path that is not set, but for the
// Node 1 path, which is then the current directory).
void Paths(JsonWriter& json, const SystemRecord& system, const DosFileSystem& files) {
  json.Key("paths");
  json.BeginObject();
  for (const PathField& path : kPathFields) {
    const std::string_view dos = system.Text(path.field);
    json.Key(path.key);
    json.BeginObject();
    TextMember(json, "dos", dos);
    json.Key("linux");
    // An empty Node 1 path is the current directory, where the run reads
    // MWORK\MCONF.DAT: it maps as ".\" does. The path holds the names
    // found on disk, which are Linux text.
    const bool current_directory = path.kind == PathField::Kind::kNode1Path && dos.empty();
    const MappedPath mapped = MapDosPath(current_directory ? ".\\" : dos, files);
    if (mapped.fault == PathFault::kNone || mapped.fault == PathFault::kNotUtf8) {
      json.Utf8String(LinuxTextAsUtf8(mapped.path));
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndObject();
}

void Archivers(JsonWriter& json, const SystemRecord& system) {
  json.Key("archivers");
  json.BeginObject();
  for (size_t kind = 0; kind < kArchiverKinds; ++kind) {
    json.Key(AsciiLower(kArchiverNames[kind]));
    json.BeginObject();
    TextMember(json, "compress", system.archiver(kind, false));
    TextMember(json, "uncompress", system.archiver(kind, true));
    json.EndObject();
  }
  json.EndObject();
}

void Conferences(JsonWriter& json, const ConferenceNames& names) {
  json.Key("conferences");
  json.BeginObject();
  for (int number = 1; number <= ConferenceNames::kHighest; ++number) {
    const std::string_view name = names.Lookup(number);
    if (name.empty()) continue;
    char key[kMaxDecimalLength];
    TextMember(json, std::string_view(key, PutDecimal(int64_t{number}, key)), name);
  }
  json.EndObject();
}

// An area's object, like a link's, is written whole from a fixed skeleton.
void Area(JsonWriter& json, const EchoArea& area, const ConferenceNames& names) {
  const int depth = json.depth() + 1;  // of the members
  // The document's nesting is fixed; deeper is a program error.
  if (depth + 1 > JsonWriter::kMaxDepth) std::abort();
  const std::string_view name = ApplyNulRule(area.name);
  const std::string_view conference = names.Lookup(area.conference);
  const std::string_view origin = ApplyNulRule(area.origin_line);
  const std::span<const NodeAddress> nodes = area.nodes();
  constexpr size_t kLine = 1 + 2 * JsonWriter::kMaxDepth;
  const size_t room =
      12 * kLine + 128 + 2 * kMaxDecimalLength + kAddressBufferSize + 2 +
      JsonWriter::kMaxExpansion * (name.size() + conference.size() + origin.size() + 1 + 8) +
      JsonWriter::AddressArrayRoom(nodes.size());
  if (room > JsonWriter::kMaxWholeValue || nodes.size() > JsonWriter::kMaxAddresses) std::abort();
  char* at = json.BeginValue(room);
  *at++ = '{';
  at = JsonWriter::PutKey(at, depth, "\"record\": ");
  at = PutDecimal(static_cast<int64_t>(area.record), at);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"name\": ");
  at = JsonWriter::PutText(at, name, true);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"conference\": {");
  at = JsonWriter::PutKey(at, depth + 1, "\"number\": ");
  at = PutDecimal(int64_t{area.conference}, at);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth + 1, "\"name\": ");
  at = JsonWriter::PutText(at, conference, true);
  at = JsonWriter::PutNewLine(at, depth);
  at = Put(at, "},");
  at = JsonWriter::PutKey(at, depth, "\"group\": ");
  at = PutGroup(at, area.group);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"origin_line\": ");
  at = JsonWriter::PutText(at, origin, true);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"seen_by\": ");
  at = PutQuotedAddress(at, area.seen_by);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"nodes\": ");
  at = JsonWriter::PutAddressArray(at, depth + 1, nodes);
  at = JsonWriter::PutNewLine(at, depth - 1);
  *at++ = '}';
  json.EndValue(at);
}

// A link's object is the same for every link but for its values: it is
// written whole, keys and indentation from a fixed skeleton, with room for
// the longest form of each value.
void LinkObject(JsonWriter& json, const Link& link) {
  const int depth = json.depth() + 1;  // of the members
  // The document's nesting is fixed; deeper is a program error.
  if (depth + 1 > JsonWriter::kMaxDepth) std::abort();
  const std::string_view areafix = ApplyNulRule(link.areafix_password);
  const std::string_view pkt = ApplyNulRule(link.pkt_password);
  constexpr size_t kLine = 1 + 2 * JsonWriter::kMaxDepth;
  const size_t room = 20 * kLine + 256 + kMaxDecimalLength + 2 * (kAddressBufferSize + 2) +
                      JsonWriter::kMaxExpansion * (areafix.size() + pkt.size() + 4) +
                      JsonWriter::CharacterArrayRoom(kGroupFlagCount);
  if (room > JsonWriter::kMaxWholeValue) std::abort();
  char letters[kGroupFlagCount];
  size_t granted = 0;
  for (int letter = 0; letter < kGroupFlagCount; ++letter) {
    letters[granted] = static_cast<char>('A' + letter);
    granted += HasGroupFlag(link.group_flags, letter);
  }
  char* at = json.BeginValue(room);
  *at++ = '{';
  at = JsonWriter::PutKey(at, depth, "\"record\": ");
  at = PutDecimal(static_cast<int64_t>(link.record), at);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"address\": ");
  at = PutQuotedAddress(at, link.address);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"areafix_password\": ");
  at = JsonWriter::PutText(at, areafix, true);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"pkt_password\": ");
  at = JsonWriter::PutText(at, pkt, true);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"archive\": ");
  at = PutCoded(at, depth + 1, ArchiveTypeName(link.archive_type), link.archive_type);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"origin\": ");
  at = PutQuotedAddress(at, link.origin);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"routing\": ");
  at = PutCoded(at, depth + 1, RoutingFlagName(link.routing_flag), link.routing_flag);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"groups\": ");
  at = JsonWriter::PutCharacterArray(at, depth + 1, std::string_view(letters, granted));
  at = JsonWriter::PutNewLine(at, depth - 1);
  *at++ = '}';
  json.EndValue(at);
}

void UplinkObject(JsonWriter& json, const Uplink& uplink) {
  json.BeginObject();
  json.Key("record");
  json.Number(static_cast<int64_t>(uplink.record));
  AddressMember(json, "address", uplink.address);
  TextMember(json, "echo_list", ApplyNulRule(uplink.echo_list));
  TextMember(json, "areafix_password", ApplyNulRule(uplink.areafix_password));
  Group(json, uplink.group);
  AddressMember(json, "origin", uplink.origin);
  json.EndObject();
}

// The document as a visitor of the walk: the system's members once
// corvane.dat is read, an array member for each file of records, written
// record by record as the walk reads them.
class JsonExporter final : public ConfigVisitor {
 public:
  JsonExporter(OutputFile& output, const DosFileSystem& files)
      : output_(output), files_(files), json_(output.writer()) {}

  void OnSystem(const SystemRecord& system) override {
    // corvane.dat has been read before the first byte, so that the output
    // is known to be none of the input files before it is emptied.
    output_.Claim(ConfigurationInputs(system.node1_path(), files_), "the JSON document");
    json_.BeginObject();
    TextMember(json_, "format", kJsonFormat);
    json_.Key("version");
    json_.Number(kJsonVersion);
    System(json_, system);
    Paths(json_, system, files_);
    Archivers(json_, system);
  }
  void OnConferences(const ConferenceNames& names) override {
    names_ = &names;
    Conferences(json_, names);
  }
  void BeginFile(ConfigFileId file) override {
    const std::string_view key = ArrayKey(file);
    if (key.empty()) return;
    json_.Key(key);
    json_.BeginArray();
  }
  void OnArea(const EchoArea& area) override { Area(json_, area, *names_); }
  void OnLink(const Link& link) override { LinkObject(json_, link); }
  void OnUplink(const Uplink& uplink) override { UplinkObject(json_, uplink); }
  void EndFile(ConfigFileId file) override {
    if (!ArrayKey(file).empty()) json_.EndArray();
  }

  // What the check says of the configuration (a missing file among it), in
  // the check's own order; then the document ends.
  void Problems(const LinkIndex& links) {
    json_.Key("problems");
    json_.BeginArray();
    CheckConfiguration(files_, links,
                       [&](const Finding& finding) { WriteFinding(json_, finding); });
    json_.EndArray();
    json_.EndObject();
    json_.EndDocument();
  }

 private:
  static std::string_view ArrayKey(ConfigFileId file) {
    switch (file) {
      case ConfigFileId::kEchoAreas:
        return "echo_areas";
      case ConfigFileId::kLinks:
        return "links";
      case ConfigFileId::kUplinks:
        return "uplinks";
      case ConfigFileId::kSystem:
      case ConfigFileId::kConferences:
        break;
    }
    return {};
  }

  OutputFile& output_;
  const DosFileSystem& files_;
  JsonWriter json_;
  const ConferenceNames* names_ = nullptr;
};

}  // namespace

void ExportJson(OutputFile& output, const DosFileSystem& files, bool redact) {
  // One walk writes the document and makes the index of links the check
  // needs; the check's own walk then gives the problems.
  JsonExporter exporter(output, files);
  PasswordRedactor redacted(exporter);
  LinkIndex links;
  VisitorPair both(redact ? static_cast<ConfigVisitor&>(redacted) : exporter, links);
  WalkConfiguration(files, WalkPolicy::Document(), both);
  exporter.Problems(links);
}

}  // namespace plux
