#include "app/check_run.h"

#include <string>

#include "check/config_check.h"
#include "check/finding.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"

namespace plux {
namespace {

// Finding lines are written in blocks of this size.
constexpr size_t kBlockSize = 256 * 1024;

void Write(Io& io, int fd, const std::string& text) {
  const int result = WriteAll(io, fd, text.data(), text.size());
  if (result < 0) RaiseFatal(WriteErrorCode(-result));
}

}  // namespace

int RunCheck(const DosFileSystem& files, int out_fd, int err_fd) {
  Io& io = files.io();
  try {
    // Lines are put straight into one block: a configuration with many
    // dangling node references has hundreds of thousands of findings.
    std::string block(kBlockSize, '\0');
    size_t used = 0;
    const auto flush = [&] {
      const int result = WriteAll(io, out_fd, block.data(), used);
      if (result < 0) RaiseFatal(WriteErrorCode(-result));
      used = 0;
    };
    FindingCounts counts;
    CheckConfiguration(files, [&](const Finding& finding) {
      counts.Add(finding);
      const size_t room = MaxFindingLineLength(finding);
      if (used + room > block.size()) flush();
      if (room > block.size()) block.resize(room);
      used = static_cast<size_t>(PutFindingLine(finding, block.data() + used) - block.data());
    });
    flush();
    Write(io, err_fd, counts.Summary() + "\n");
    return counts.errors == 0 ? 0 : 1;
  } catch (const FatalError& error) {
    const std::string line = error.MessageLine() + "\n";
    WriteAll(io, err_fd, line.data(), line.size());
    return 2;
  }
}

}  // namespace plux
