#include "console/report_target.h"

#include <unistd.h>

#include "console/screen.h"
#include "platform/fatal_error.h"
#include "platform/printer.h"

namespace plux {
namespace {

constexpr std::string_view kSeparator =
    "--------------------------------------------------------------------------";
static_assert(kSeparator.size() == 74);

}  // namespace

std::unique_ptr<ReportTarget> ReportTarget::Open(const Target& target, Console& console,
                                                 const DosFileSystem& files, OutputStyles styles,
                                                 CallSite where) {
  switch (target.kind) {
    case TargetKind::kScreen:
      return std::unique_ptr<ReportTarget>(new ReportTarget(target.pauses ? &console : nullptr,
                                                            nullptr, nullptr, &console.screen()));
    case TargetKind::kPrinter:
      if (styles.printer_raw) return ForOutput(OutputFile::Printer(files.io(), PrinterQueue::kRaw));
      return ForOutput(OutputFile::Printer(files.io(), PrinterQueue::kText),
                       StreamStyle{StreamStyle::Text::kPrinterUtf8, true});
    case TargetKind::kNull:
    case TargetKind::kStandardOutput:
    case TargetKind::kUnavailableDevice:
    case TargetKind::kFile:
      break;
  }
  return ForDescriptor(OutputFile::Open(target, files, OutputFile::FileName::kDos,
                                        OutputFile::Writing::kInPlace, where),
                       console, styles.file);
}

std::unique_ptr<ReportTarget> ReportTarget::ForDescriptor(std::unique_ptr<OutputFile> output,
                                                          Console& console, StreamStyle style) {
  if (output->fd() >= 0 && isatty(output->fd()) == 1) {
    // A terminal named as a file (/dev/tty) or standard output on one: draw
    // the report as the screen does, in the terminal's default colours, so
    // that no byte of it reaches the terminal raw.
    auto screen = std::make_unique<Screen>(output->sink(),
                                           ScreenStyle{true, false, console.terminal().Rows()});
    TextOutput* out = screen.get();
    return std::unique_ptr<ReportTarget>(
        new ReportTarget(nullptr, std::move(output), std::move(screen), out));
  }
  return ForOutput(std::move(output), style);
}

std::unique_ptr<ReportTarget> ReportTarget::ForOutput(std::unique_ptr<OutputFile> output,
                                                      StreamStyle style) {
  auto stream = std::make_unique<StreamOutput>(output->writer(), style);
  TextOutput* out = stream.get();
  return std::unique_ptr<ReportTarget>(
      new ReportTarget(nullptr, std::move(output), std::move(stream), out));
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
  if (output_) output_->Close();
}

void ReportTarget::CloseQuietly() {
  if (closed_) return;
  closed_ = true;
  // What the report has goes out as far as it can without waiting.
  if (output_) output_->sink().IgnoreErrors();
  try {
    out_->Flush();
  } catch (const FatalError&) {
    // The run is already ending with an error; this one is not reported.
  }
  if (output_) output_->CloseQuietly();
}

}  // namespace plux
