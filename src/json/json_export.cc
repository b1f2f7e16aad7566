#include "json/json_export.h"

#include <span>
#include <string>
#include <string_view>

#include "check/config_check.h"
#include "check/finding.h"
#include "config/codes.h"
#include "config/conference_names.h"
#include "config/config_file.h"
#include "config/echo_area.h"
#include "config/file_names.h"
#include "config/link.h"
#include "config/read_field.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "json/json_writer.h"

namespace plux {
namespace {

using namespace system_record;

// A small code with its name from the code's table; a code outside the table
// has no name (null).
void Coded(JsonWriter& json, std::string_view key, std::string_view name, unsigned char code) {
  json.Key(key);
  json.BeginObject();
  json.Key("name");
  if (name.empty()) {
    json.Null();
  } else {
    json.String(name);
  }
  json.Key("code");
  json.Number(code);
  json.EndObject();
}

// An area's or an uplink's group: its letter, or null for a byte that has none.
void Group(JsonWriter& json, unsigned char group) {
  json.Key("group");
  if (HasGroupLetter(group)) {
    const char letter = GroupLetterCode(group);
    json.String(std::string_view(&letter, 1));
  } else {
    json.Null();
  }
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
  json.BeginArray();
  for (const NodeAddress& address : list) {
    if (address != NodeAddress{}) json.Address(address);
  }
  json.EndArray();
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
// mapped, such as a drive without its PLUX_DRIVE_ variable).
void Paths(JsonWriter& json, const SystemRecord& system, const DosFileSystem& files) {
  struct PathMember {
    std::string_view key;
    Field field;
  };
  static constexpr PathMember kPaths[] = {
      {"node1_path", kNode1Path},
      {"netmail_directory", kNetMailDirectory},
      {"inecho_directory", kInEchoDirectory},
      {"outecho_directory", kOutEchoDirectory},
      {"badecho_directory", kBadEchoDirectory},
      {"echo_list_file", kEchoListFileName},
      {"log_file", kLogFileName},
  };
  json.Key("paths");
  json.BeginObject();
  for (const PathMember& path : kPaths) {
    const std::string_view dos = system.Text(path.field);
    json.Key(path.key);
    json.BeginObject();
    TextMember(json, "dos", dos);
    json.Key("linux");
    if (const auto linux_path = files.TryResolve(dos)) {
      json.String(*linux_path);
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndObject();
}

void Archivers(JsonWriter& json, const SystemRecord& system) {
  static constexpr std::string_view kArchivers[] = {"zip", "arj", "lha", "arc", "pak"};
  static_assert(std::size(kArchivers) * 2 == kArchiverCount);
  json.Key("archivers");
  json.BeginObject();
  for (size_t i = 0; i < std::size(kArchivers); ++i) {
    json.Key(kArchivers[i]);
    json.BeginObject();
    TextMember(json, "compress", system.archiver(2 * i));
    TextMember(json, "uncompress", system.archiver(2 * i + 1));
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
    const std::string key = std::to_string(number);
    TextMember(json, key, name);
  }
  json.EndObject();
}

void Area(JsonWriter& json, const EchoArea& area, const ConferenceNames& names) {
  json.BeginObject();
  json.Key("record");
  json.Number(static_cast<int64_t>(area.record));
  TextMember(json, "name", ApplyNulRule(area.name));
  json.Key("conference");
  json.BeginObject();
  json.Key("number");
  json.Number(area.conference);
  TextMember(json, "name", names.Lookup(area.conference));
  json.EndObject();
  Group(json, area.group);
  TextMember(json, "origin_line", ApplyNulRule(area.origin_line));
  AddressMember(json, "seen_by", area.seen_by);
  AddressArray(json, "nodes", area.nodes());
  json.EndObject();
}

// The routing names are padded to six characters for the report's column;
// the document has the name alone.
std::string_view RoutingName(unsigned char code) {
  std::string_view name = RoutingFlagName(code);
  while (name.ends_with(' ')) name.remove_suffix(1);
  return name;
}

void LinkObject(JsonWriter& json, const Link& link) {
  json.BeginObject();
  json.Key("record");
  json.Number(static_cast<int64_t>(link.record));
  AddressMember(json, "address", link.address);
  TextMember(json, "areafix_password", ApplyNulRule(link.areafix_password));
  TextMember(json, "pkt_password", ApplyNulRule(link.pkt_password));
  Coded(json, "archive", ArchiveTypeName(link.archive_type), link.archive_type);
  AddressMember(json, "origin", link.origin);
  Coded(json, "routing", RoutingName(link.routing_flag), link.routing_flag);
  json.Key("groups");
  json.BeginArray();
  for (int letter = 0; letter < kGroupFlagCount; ++letter) {
    if (!HasGroupFlag(link.group_flags, letter)) continue;
    const char text = static_cast<char>('A' + letter);
    json.String(std::string_view(&text, 1));
  }
  json.EndArray();
  json.EndObject();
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

// A finding of the configuration check; its texts are UTF-8 already.
void Problem(JsonWriter& json, const Finding& finding) {
  json.BeginObject();
  json.Key("file");
  json.Utf8String(finding.file);
  json.Key("record");
  json.Number(static_cast<int64_t>(finding.record));
  json.Key("severity");
  json.PlainString(SeverityName(finding.severity()));
  json.Key("check");
  json.PlainString(finding.check_name());  // lower-case letters and '-'

  json.Key("message");
  json.Utf8String(finding.message);
  json.EndObject();
}

// One array member from the records of `file_name`, each written as it is
// visited; the file is closed before the next one opens, as in the report.
template <typename ForEach, typename Write>
void RecordArray(JsonWriter& json, std::string_view key, std::string_view file_name,
                 const DosFileSystem& files, ForEach for_each, Write write) {
  json.Key(key);
  json.BeginArray();
  ConfigFile file(file_name, files);
  for_each(file, write);
  file.Close();
  json.EndArray();
}

}  // namespace

void ExportJson(JsonTarget& target, const DosFileSystem& files) {
  const SystemRecord system = ReadSystemRecord(files);
  target.Claim(ConfigurationInputs(system.node1_path(), files));

  JsonWriter json(target.writer());
  json.BeginObject();
  TextMember(json, "format", kJsonFormat);
  json.Key("version");
  json.Number(kJsonVersion);
  System(json, system);
  Paths(json, system, files);
  Archivers(json, system);

  const ConferenceNames names = LoadConferenceNames(system.node1_path(), files);
  Conferences(json, names);

  RecordArray(
      json, "echo_areas", kEchoAreaFileName, files,
      [](ConfigFile& file, auto write) { ForEachEchoArea(file, write); },
      [&](const EchoArea& area) { Area(json, area, names); });
  RecordArray(
      json, "links", kLinkFileName, files,
      [](ConfigFile& file, auto write) { ForEachLink(file, write); },
      [&](const Link& link) { LinkObject(json, link); });
  RecordArray(
      json, "uplinks", kUplinkFileName, files,
      [](ConfigFile& file, auto write) { ForEachUplink(file, write); },
      [&](const Uplink& uplink) { UplinkObject(json, uplink); });

  // What the check says of the configuration as the run leaves it (with any
  // file the run created), in the check's own order.
  json.Key("problems");
  json.BeginArray();
  CheckConfiguration(files, [&](const Finding& finding) { Problem(json, finding); });
  json.EndArray();

  json.EndObject();
  json.EndDocument();
}

}  // namespace plux
