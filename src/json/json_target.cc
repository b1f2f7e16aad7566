/*
 * Carries the JSON document from a buffered writer through a sink to standard output, to nowhere
 * or to a file. Open picks the sink from the target name; Claim must come before the first write,
 * since it may close the descriptor. Close and CloseQuietly share one flag, so whichever comes
 * first does the work and the other returns at once.
 */
#include "json/json_target.h"

#include <unistd.h>

#include "console/target_name.h"
#include "platform/fatal_error.h"

namespace plux {

bool JsonTarget::OnStandardOutput(std::string_view target_name) {
  return target_name.empty() || KindOfTarget(target_name) == TargetKind::kStandardOutput;
}

std::unique_ptr<JsonTarget> JsonTarget::Open(std::string_view target_name,
                                             const DosFileSystem& files, CallSite where) {
  if (OnStandardOutput(target_name)) {
    return std::make_unique<JsonTarget>(
        std::make_unique<FdSink>(files.io(), STDOUT_FILENO, false),
        TargetFile::StandardOutput(target_name.empty() ? "-" : target_name));
  }
  switch (KindOfTarget(target_name)) {
    case TargetKind::kNull:
      return std::make_unique<JsonTarget>(std::make_unique<NullSink>());
    case TargetKind::kFile: {
      TargetFile file = TargetFile::Open(target_name, files, where);
      // The sink takes the descriptor number while `file` still holds it; the next line moves
      // `file` away.
      auto sink = std::make_unique<FdSink>(files.io(), file.fd(), true);
      return std::make_unique<JsonTarget>(std::move(sink), std::move(file));
    }
    case TargetKind::kScreen:
    case TargetKind::kPrinter:
    case TargetKind::kUnavailableDevice:
    case TargetKind::kStandardOutput:
      break;
  }
  RaiseFatal(ErrorCode::kDeviceUnavailable, where);
}

void JsonTarget::Claim(const std::vector<InputFile>& inputs, CallSite where) {
  if (!file_) return;
  file_->Claim(inputs, "the JSON document", where, [this] {
    // Nothing has been written; the descriptor is closed without a flush.
    closed_ = true;
    sink_->CloseQuietly();
  });
}

void JsonTarget::Close() {
  if (closed_) return;
  // Set before the flush, so that when the flush fails a later CloseQuietly does not try again.
  closed_ = true;
  writer_.Flush();
  sink_->Close();
}

void JsonTarget::CloseQuietly() {
  if (closed_) return;
  closed_ = true;
  try {
    writer_.Flush();
  } catch (const FatalError&) {
    // The run is already ending with an error; this one is not reported.
  }
  sink_->CloseQuietly();
}

}  // namespace plux
