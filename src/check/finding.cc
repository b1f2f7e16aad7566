#include "check/finding.h"

#include <charconv>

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
  out += finding.file;
  out += ':';
  AppendNumber(finding.record, out);
  out += ": ";
  out += SeverityName(finding.severity());
  out += ": ";
  out += finding.message;
  out += " [";
  out += finding.check_name();
  out += "]\n";
}

std::string FindingCounts::Summary() const {
  return Counted(errors, "error") + ", " + Counted(warnings, "warning");
}

}  // namespace plux
