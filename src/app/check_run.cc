#include "app/check_run.h"

#include <string>

#include "check/config_check.h"
#include "check/finding.h"

namespace plux {

int RunCheck(const DosFileSystem& files, OutputFile& findings, ByteSink& summary) {
  BufferedWriter& out = findings.writer();
  FindingCounts counts;
  // Lines are put straight into the output's buffer: a configuration with
  // many dangling node references has hundreds of thousands of findings.
  CheckConfiguration(files, [&](const Finding& finding) {
    counts.Add(finding);
    const size_t room = MaxFindingLineLength(finding);
    if (room > out.free_size()) out.Flush();
    if (room > out.free_size()) {
      std::string line;
      AppendFindingLine(finding, line);
      out.Append(line);
      return;
    }
    out.Commit(static_cast<size_t>(PutFindingLine(finding, out.free_space()) - out.free_space()));
  });
  findings.Close();
  summary.Write(counts.Summary() + "\n");
  return counts.errors == 0 ? 0 : 1;
}

}  // namespace plux
