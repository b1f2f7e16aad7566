#include "check/finding.h"

#include <charconv>
#include <cstring>

namespace plux {
namespace {

// Each row stands at the index of its Check, so that InfoOf is a lookup.
constexpr bool TableInCheckOrder() {
  for (size_t i = 0; i < kChecks.size(); ++i) {
    if (static_cast<size_t>(kChecks[i].check) != i) return false;
  }
  return true;
}
static_assert(TableInCheckOrder());
static_assert(kChecks.back().check == Check::kNoPktPassword);

void AppendNumber(uint64_t number, std::string& out) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

std::string Counted(uint64_t count, std::string_view noun) {
  std::string text;
  AppendNumber(count, text);
  text += ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

}  // namespace

void AppendFindingLine(const Finding& finding, std::string& out) {
  // One resize and plain copies: a configuration with many dangling node
  // references has hundreds of thousands of findings.
  char record[24];
  const size_t record_length = static_cast<size_t>(
      std::to_chars(record, record + sizeof record, finding.record).ptr - record);
  const std::string_view severity = SeverityName(finding.severity());
  const std::string_view name = finding.check_name();
  const std::string_view pieces[] = {finding.file, ":",  {record, record_length}, ": ",
                                     severity,     ": ", finding.message,         " [",
                                     name,         "]\n"};
  size_t length = 0;
  for (const std::string_view piece : pieces) length += piece.size();
  size_t at = out.size();
  out.resize(at + length);
  for (const std::string_view piece : pieces) {
    std::memcpy(out.data() + at, piece.data(), piece.size());
    at += piece.size();
  }
}

std::string FindingCounts::Summary() const {
  return Counted(errors, "error") + ", " + Counted(warnings, "warning");
}

}  // namespace plux
