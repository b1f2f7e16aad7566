#include "app/check_run.h"

#include <string>

#include "check/config_check.h"
#include "check/finding.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"

namespace plux {
namespace {

// Findings are collected into blocks of this size before they are written.
constexpr size_t kBlockSize = 256 * 1024;

void Write(Io& io, int fd, const std::string& text) {
  const int result = WriteAll(io, fd, text.data(), text.size());
  if (result < 0) RaiseFatal(WriteErrorCode(-result));
}

}  // namespace

int RunCheck(const DosFileSystem& files, int out_fd, int err_fd) {
  Io& io = files.io();
  try {
    std::string block;
    block.reserve(kBlockSize);
    FindingCounts counts;
    CheckConfiguration(files, [&](const Finding& finding) {
      counts.Add(finding);
      AppendFindingLine(finding, block);
      if (block.size() >= kBlockSize) {
        Write(io, out_fd, block);
        block.clear();
      }
    });
    Write(io, out_fd, block);
    Write(io, err_fd, counts.Summary() + "\n");
    return counts.errors == 0 ? 0 : 1;
  } catch (const FatalError& error) {
    const std::string line = error.MessageLine() + "\n";
    WriteAll(io, err_fd, line.data(), line.size());
    return 2;
  }
}

}  // namespace plux
