#include "json/finding_json.h"

namespace plux {

void WriteFinding(JsonWriter& json, const Finding& finding) {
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

CheckDocument::CheckDocument(BufferedWriter& out) : json_(out) {
  json_.BeginObject();
  json_.Key("format");
  json_.PlainString(kCheckJsonFormat);
  json_.Key("version");
  json_.Number(kCheckJsonVersion);
  json_.Key("findings");
  json_.BeginArray();
}

void CheckDocument::End(const FindingCounts& counts, uint64_t ignored) {
  json_.EndArray();
  json_.Key("errors");
  json_.Number(static_cast<int64_t>(counts.errors));
  json_.Key("warnings");
  json_.Number(static_cast<int64_t>(counts.warnings));
  json_.Key("ignored");
  json_.Number(static_cast<int64_t>(ignored));
  json_.EndObject();
  json_.EndDocument();
}

}  // namespace plux
