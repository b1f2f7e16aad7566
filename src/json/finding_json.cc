#include "json/finding_json.h"

#include <cstring>

#include "platform/decimal.h"

namespace plux {

namespace {

inline char* Put(char* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
  return at + text.size();
}

// The object written member by member, for a finding too long for one piece.
void WriteFindingByMembers(JsonWriter& json, const Finding& finding) {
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

}  // namespace

void WriteFinding(JsonWriter& json, const Finding& finding) {
  // The object's lines are the same for every finding but for its values:
  // it is written whole, keys and indentation from a fixed skeleton, with
  // room for the longest form of each value.
  const int depth = json.depth() + 1;  // of the members
  const size_t room = 6 * (1 + 2 * JsonWriter::kMaxDepth) + 64 +
                      JsonWriter::kMaxExpansion * (finding.file.size() + finding.message.size()) +
                      kMaxDecimalLength + SeverityName(Severity::kWarning).size() +
                      finding.check_name().size();
  if (room > JsonWriter::kMaxWholeValue || depth > JsonWriter::kMaxDepth) {
    WriteFindingByMembers(json, finding);
    return;
  }
  char* at = json.BeginValue(room);
  *at++ = '{';
  at = JsonWriter::PutKey(at, depth, "\"file\": ");
  at = JsonWriter::PutText(at, finding.file, false);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"record\": ");
  at = PutDecimal(static_cast<int64_t>(finding.record), at);
  *at++ = ',';
  at = JsonWriter::PutKey(at, depth, "\"severity\": \"");
  at = Put(at, SeverityName(finding.severity()));
  at = Put(at, "\",");
  at = JsonWriter::PutKey(at, depth, "\"check\": \"");
  at = Put(at, finding.check_name());  // lower-case letters and '-'
  at = Put(at, "\",");
  at = JsonWriter::PutKey(at, depth, "\"message\": ");
  at = JsonWriter::PutText(at, finding.message, false);
  at = JsonWriter::PutNewLine(at, depth - 1);
  *at++ = '}';
  json.EndValue(at);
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
