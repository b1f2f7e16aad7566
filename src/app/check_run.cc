#include "app/check_run.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "check/config_check.h"
#include "check/finding.h"
#include "json/finding_json.h"
#include "platform/decimal.h"

namespace plux {
namespace {

// Writes a finding's line into `out`.
void PutLine(const Finding& finding, BufferedWriter& out) {
  // Lines are put straight into the output's buffer: a configuration with
  // many dangling node references has hundreds of thousands of findings.
  const size_t room = MaxFindingLineLength(finding);
  // Flushing makes room in the usual case. A line that may be longer than the whole buffer still
  // does not fit, and goes through a string instead.
  if (room > out.free_size()) out.Flush();
  if (room > out.free_size()) {
    std::string line;
    AppendFindingLine(finding, line);
    out.Append(line);
    return;
  }
  out.Commit(static_cast<size_t>(PutFindingLine(finding, out.free_space()) - out.free_space()));
}

}  // namespace

int RunCheck(const DosFileSystem& files, const CheckControls& controls, OutputFile& findings,
             ByteSink& summary) {
  std::array<bool, kChecks.size()> ignored{};
  for (const CheckInfo& check : kChecks) {
    ignored[static_cast<size_t>(check.check)] =
        std::find(controls.ignored.begin(), controls.ignored.end(), check.name) !=
        controls.ignored.end();
  }
  BufferedWriter& out = findings.writer();
  std::optional<CheckDocument> document;
  if (controls.json) document.emplace(out);
  FindingCounts counts;
  uint64_t ignored_count = 0;
  CheckConfiguration(files, [&](const Finding& finding) {
    if (ignored[static_cast<size_t>(finding.check)]) {
      ++ignored_count;
      return;
    }
    counts.Add(finding);
    if (document) {
      document->Add(finding);
    } else {
      PutLine(finding, out);
    }
  });
  if (document) document->End(counts, ignored_count);
  findings.Close();
  const bool failed = counts.errors != 0 || (controls.strict && counts.warnings != 0);
  if (controls.quiet && counts.errors == 0 && counts.warnings == 0) return 0;
  std::string line = counts.Summary();
  if (ignored_count != 0) {
    line += ", ";
    AppendDecimal(ignored_count, line);
    line += " ignored";
  }
  summary.Write(line + "\n");
  return failed ? 1 : 0;
}

}  // namespace plux
