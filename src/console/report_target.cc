#include "console/report_target.h"

#include <fcntl.h>
#include <unistd.h>

#include "console/screen.h"
#include "console/stream_output.h"
#include "console/target_name.h"
#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/printer.h"

namespace plux {
namespace {

constexpr std::string_view kSeparator =
    "--------------------------------------------------------------------------";
static_assert(kSeparator.size() == 74);

}  // namespace

ReportTarget::ReportTarget(std::string target_name, Console* console,
                           std::unique_ptr<ByteSink> sink, std::unique_ptr<TextOutput> owned,
                           TextOutput* out)
    : target_name_(std::move(target_name)),
      console_(console),
      sink_(std::move(sink)),
      owned_(std::move(owned)),
      out_(out) {}

std::unique_ptr<ReportTarget> ReportTarget::Open(std::string_view target_name, Console& console,
                                                 const DosFileSystem& files) {
  const std::string name(target_name);
  switch (KindOfTarget(target_name)) {
    case TargetKind::kScreen:
      return std::unique_ptr<ReportTarget>(
          new ReportTarget(name, &console, nullptr, nullptr, &console.screen()));
    case TargetKind::kPrinter:
      return ForSink(name, OpenPrinter(files.io()));
    case TargetKind::kNull:
      return ForSink(name, std::make_unique<NullSink>());
    case TargetKind::kStandardOutput:
      return ForDescriptor(name, std::make_unique<FdSink>(files.io(), STDOUT_FILENO, false),
                           console);
    case TargetKind::kUnavailableDevice:
      RaiseFatal(ErrorCode::kDeviceUnavailable);
    case TargetKind::kFile:
      break;
  }

  const std::string path = files.Resolve(target_name);
  const int fd = files.io().Open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0600);
  if (fd < 0) RaiseFatal(OpenErrorCode(-fd));
  return ForDescriptor(name, std::make_unique<FdSink>(files.io(), fd, true), console);
}

std::unique_ptr<ReportTarget> ReportTarget::ForDescriptor(std::string_view target_name,
                                                          std::unique_ptr<FdSink> sink,
                                                          Console& console) {
  if (isatty(sink->fd()) == 1) {
    // A terminal named as a file (/dev/tty) or standard output on one: draw
    // the report as the screen does, in the terminal's default colours, so
    // that no byte of it reaches the terminal raw.
    auto screen =
        std::make_unique<Screen>(*sink, ScreenStyle{true, false, console.terminal().Rows()});
    TextOutput* out = screen.get();
    return std::unique_ptr<ReportTarget>(new ReportTarget(std::string(target_name), nullptr,
                                                          std::move(sink), std::move(screen), out));
  }
  return ForSink(target_name, std::move(sink));
}

std::unique_ptr<ReportTarget> ReportTarget::ForSink(std::string_view target_name,
                                                    std::unique_ptr<ByteSink> sink) {
  auto stream = std::make_unique<StreamOutput>(*sink);
  StreamOutput* out = stream.get();
  std::unique_ptr<ReportTarget> target(
      new ReportTarget(std::string(target_name), nullptr, std::move(sink), std::move(stream), out));
  target->stream_ = out;
  return target;
}

void ReportTarget::WriteSeparator() {
  out_->Write(kSeparator);
  out_->EndLine();
}

void ReportTarget::Pause() {
  if (PausesBetweenSections(target_name_) && console_ != nullptr) console_->PausePrompt();
}

void ReportTarget::Close() {
  if (closed_) return;
  closed_ = true;
  out_->Flush();
  if (sink_) sink_->Close();
}

void ReportTarget::CloseQuietly() {
  if (closed_) return;
  closed_ = true;
  if (sink_) {
    try {
      out_->Flush();
    } catch (const FatalError&) {
      // The run is already ending with an error; this one is not reported.
    }
    sink_->CloseQuietly();
  } else {
    out_->Flush();
  }
}

}  // namespace plux
