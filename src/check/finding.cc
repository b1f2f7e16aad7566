/*
 * Turns findings into text lines and their counts into a summary. PutFindingLine writes through a
 * raw pointer without checking the room left, so its caller first reserves MaxFindingLineLength
 * bytes; AppendFindingLine does both for a string. Compile-time checks tie the rows of kChecks to
 * the Check values that index them.
 */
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
// A table lacking its last rows would still pass the order test, so the final row is checked too.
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

// ": error: " or ": warning: ", the text between the record and the message.
constexpr std::string_view SeverityPart(Severity severity) {
  return severity == Severity::kError ? ": error: " : ": warning: ";
}

inline char* Put(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

constexpr size_t kMaxRecordDigits = 20;  // of a 64-bit number

}  // namespace

size_t MaxFindingLineLength(const Finding& finding) {
  // Counts 20 digits and the longer severity text, so an error at record 7 leaves 19 + 2 bytes
  // unused.
  return finding.file.size() + 1 + kMaxRecordDigits + SeverityPart(Severity::kWarning).size() +
         finding.message.size() + 2 + finding.check_name().size() + 2;
}

char* PutFindingLine(const Finding& finding, char* out) {
  out = Put(finding.file, out);
  *out++ = ':';
  out = std::to_chars(out, out + kMaxRecordDigits, finding.record).ptr;
  out = Put(SeverityPart(finding.severity()), out);
  out = Put(finding.message, out);
  out = Put(" [", out);
  out = Put(finding.check_name(), out);
  return Put("]\n", out);
}

// Grows the string to the bound, then cuts it to what was written. The finding's texts must not
// point into `out`, since the first resize may move its bytes.
void AppendFindingLine(const Finding& finding, std::string& out) {
  const size_t start = out.size();
  out.resize(start + MaxFindingLineLength(finding));
  out.resize(static_cast<size_t>(PutFindingLine(finding, out.data() + start) - out.data()));
}

std::string FindingCounts::Summary() const {
  return Counted(errors, "error") + ", " + Counted(warnings, "warning");
}

}  // namespace plux
