#include "console/report_target.h"

#include <unistd.h>

#include "console/screen.h"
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

std::unique_ptr<ReportTarget> ReportTarget::Open(std::string_view target_name, Console& console,
                                                 const DosFileSystem& files, OutputStyles styles,
                                                 CallSite where) {
  const StreamStyle file_style = styles.file;
  switch (KindOfTarget(target_name)) {
    case TargetKind::kScreen: {
      Console* pauses = PausesBetweenSections(target_name) ? &console : nullptr;
      return std::unique_ptr<ReportTarget>(
          new ReportTarget(pauses, nullptr, nullptr, &console.screen()));
    }
    case TargetKind::kPrinter:
      if (styles.printer_raw) return ForSink(OpenPrinter(files.io(), PrinterQueue::kRaw));
      return ForSink(OpenPrinter(files.io(), PrinterQueue::kText),
                     StreamStyle{StreamStyle::Text::kPrinterUtf8, true});
    case TargetKind::kNull:
      return ForSink(std::make_unique<NullSink>());
    case TargetKind::kStandardOutput: {
      auto target = ForDescriptor(std::make_unique<FdSink>(files.io(), STDOUT_FILENO, false),
                                  console, file_style);
      // Checked as a file is, but never emptied: the shell opened it.
      target->file_ = TargetFile::StandardOutput(target_name);
      return target;
    }
    case TargetKind::kUnavailableDevice:
      RaiseFatal(ErrorCode::kDeviceUnavailable, where);
    case TargetKind::kFile:
      break;
  }

  TargetFile file = TargetFile::Open(target_name, files, where);
  auto target =
      ForDescriptor(std::make_unique<FdSink>(files.io(), file.fd(), true), console, file_style);
  target->file_ = std::move(file);
  return target;
}

void ReportTarget::Claim(const std::vector<InputFile>& inputs, CallSite where) {
  if (!file_) return;
  file_->Claim(inputs, "the report", where, [this] {
    // Nothing is written: the run ends before the first byte, and the
    // descriptor is closed without a flush.
    closed_ = true;
    sink_->CloseQuietly();
  });
}

std::unique_ptr<ReportTarget> ReportTarget::ForDescriptor(std::unique_ptr<FdSink> sink,
                                                          Console& console, StreamStyle style) {
  if (isatty(sink->fd()) == 1) {
    // A terminal named as a file (/dev/tty) or standard output on one: draw
    // the report as the screen does, in the terminal's default colours, so
    // that no byte of it reaches the terminal raw.
    auto screen =
        std::make_unique<Screen>(*sink, ScreenStyle{true, false, console.terminal().Rows()});
    TextOutput* out = screen.get();
    return std::unique_ptr<ReportTarget>(
        new ReportTarget(nullptr, std::move(sink), std::move(screen), out));
  }
  return ForSink(std::move(sink), style);
}

std::unique_ptr<ReportTarget> ReportTarget::ForSink(std::unique_ptr<ByteSink> sink,
                                                    StreamStyle style) {
  auto stream = std::make_unique<StreamOutput>(*sink, style);
  TextOutput* out = stream.get();
  return std::unique_ptr<ReportTarget>(
      new ReportTarget(nullptr, std::move(sink), std::move(stream), out));
}

std::unique_ptr<ReportTarget> ReportTarget::ForScreen(Screen& screen) {
  return std::unique_ptr<ReportTarget>(new ReportTarget(nullptr, nullptr, nullptr, &screen));
}

void ReportTarget::SectionBreak() {
  out_->Write(kSeparator);
  out_->EndLine();
  if (pauses_ != nullptr) pauses_->PausePrompt();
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
