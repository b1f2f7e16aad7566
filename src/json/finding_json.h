// The check's findings as JSON: one object a finding, as the `problems` of
// the configuration document and the `findings` of the check's own document
// (plux --check --json), which is written finding by finding as they come.
#pragma once

#include <cstdint>
#include <string_view>

#include "check/finding.h"
#include "json/json_writer.h"

namespace plux {

// The format name and version the check's document declares.
inline constexpr std::string_view kCheckJsonFormat = "plux-check";
inline constexpr int kCheckJsonVersion = 1;

// {"file", "record", "severity", "check", "message"}.
void WriteFinding(JsonWriter& json, const Finding& finding);

// The check's document: format and version, the findings, then the counts
// (known only once every finding is written): "errors", "warnings" and
// "ignored".
class CheckDocument {
 public:
  explicit CheckDocument(BufferedWriter& out);
  void Add(const Finding& finding) { WriteFinding(json_, finding); }
  void End(const FindingCounts& counts, uint64_t ignored);

 private:
  JsonWriter json_;
};

}  // namespace plux
