#include "app/plux_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/check_run.h"
#include "app/command_tail.h"
#include "app/help_screen.h"
#include "app/options.h"
#include "console/console.h"
#include "console/fatal_dialogue.h"
#include "console/output_file.h"
#include "console/report_target.h"
#include "console/target_name.h"
#include "json/json_export.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/keyboard.h"
#include "platform/shown_text.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "report/report_run.h"

namespace plux {
namespace {

// How the console is drawn on a stream: as TERM and NO_COLOR say, when it is a
// terminal.
ScreenStyle ConsoleStyle(bool is_terminal, int rows) {
  const char* term = std::getenv("TERM");
  const char* no_color = std::getenv("NO_COLOR");
  return ScreenStyleFor(is_terminal, term == nullptr ? "" : term,
                        no_color != nullptr && *no_color != '\0', rows);
}

// "Working..." in light red (unless quiet), or a cleared screen for the paged
// screen report.
void ConsoleNotice(Screen& screen, bool paged_screen, bool quiet) {
  screen.SetColour(Colour::kGreen, Colour::kBlack);
  if (paged_screen) {
    screen.Clear();
  } else if (!quiet) {
    screen.SetColour(Colour::kLightRed, Colour::kBlack);
    screen.EndLine();
    screen.Write("Working...");
    screen.EndLine();
  }
  screen.Flush();
}

// While the report goes to standard output, the console writes to standard
// error; the colours of the notice are ended there, so that a report drawn on
// the same terminal shows in its default colours.
void MoveConsoleToError(Screen& screen, ConsoleOutput& console_output) {
  screen.Flush();
  console_output.MoveToError();
  screen.SetStyle(console_output.error_style());
}

// --utf8: files and standard output as UTF-8 text with LF line ends.
OutputStyles OutputStylesFor(const Options& options) {
  OutputStyles styles;
  if (options.utf8) styles.file = StreamStyle{StreamStyle::Text::kUtf8, false};
  styles.printer_raw = options.printer_raw;
  return styles;
}

// Writes all of `text` to descriptor `fd`; false when that fails.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

namespace {

// --check: the findings on standard output, the count on standard error; a
// failure is said on standard error alone, with status 2.
int RunCheckMode(Console& console, ConsoleOutput& console_output, const DosFileSystem& files) {
  MoveConsoleToError(console.screen(), console_output);
  std::optional<FatalError> failure;
  try {
    auto findings = OutputFile::Open(ChooseTarget("-"), files);
    return RunCheck(files, *findings, console_output.error());
  } catch (const FatalError& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure = MakeFatal(ErrorCode::kOutOfStringSpace, CallSite::Here());
  }
  console_output.IgnoreErrors();
  ByteSink& error = console_output.error();
  error.Write(failure->MessageLine() + "\n");
  if (failure->file()) error.Write(failure->file()->DiagnosticLine() + "\n");
  return 2;
}

}  // namespace

int RunPlux(const Options& options, Console& console, ConsoleOutput& console_output,
            const DosFileSystem& files) {
  if (options.check) return RunCheckMode(console, console_output, files);
  Screen& screen = console.screen();
  std::unique_ptr<ReportTarget> report;
  std::unique_ptr<OutputFile> document;  // for --json, instead of the report
  std::optional<FileDetail> failed_file;
  int status = 0;
  try {
    std::optional<FatalError> failure;
    try {
      std::string target_name = TargetNameFromTail(options.command_tail);
      // The document goes to standard output when no target is named.
      if (target_name.empty()) target_name = options.json ? "-" : AskForTarget(console);
      const Target target = ChooseTarget(std::move(target_name));
      // The console notice is not the report: a file or printer report is
      // made whether or not the console can be written.
      if (options.json || target.kind != TargetKind::kScreen) console_output.IgnoreErrors();
      const bool on_standard_output = target.kind == TargetKind::kStandardOutput;
      if (on_standard_output) MoveConsoleToError(screen, console_output);
      ConsoleNotice(screen, !options.json && target.pauses, options.quiet);
      if (on_standard_output) {
        screen.ResetColours();
        screen.Flush();
      }
      if (options.json) {
        document = OutputFile::Open(target, files);
        ExportJson(*document, files);
        document->Close();
      } else {
        report = ReportTarget::Open(target, console, files, OutputStylesFor(options));
        RunReport(*report, files);
        report->Close();
      }
      screen.Flush();
    } catch (const FatalError& error) {
      failure = error;
    } catch (const std::bad_alloc&) {
      failure = MakeFatal(ErrorCode::kOutOfStringSpace, CallSite::Here());
    }
    if (failure) {
      console_output.IgnoreErrors();
      if (document) document->CloseQuietly();
      failed_file = failure->file();
      EndWithFatalError(*failure, console, console_output, report.get());
      status = 1;
    }
  } catch (const Interrupted&) {
    console_output.IgnoreErrors();
    if (report) report->CloseQuietly();
    if (document) document->CloseQuietly();
    screen.ResetColours();
    screen.Flush();
    throw;
  }
  console_output.IgnoreErrors();
  screen.ResetColours();
  screen.Flush();
  // After the dialogue, so that the console keeps its layout row for row.
  if (failed_file) console_output.error().Write(failed_file->DiagnosticLine() + "\n");
  return status;
}

namespace {
int PluxMainBody(int argc, const char* const* argv);
}  // namespace

int PluxMain(int argc, const char* const* argv) {
  try {
    return PluxMainBody(argc, argv);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the run's own fatal path (before the console
    // exists, or within the path itself); the terminal is back as it was,
    // its owner gone. The message line is made without the heap, and goes
    // to standard error, where it cannot land in a report on standard output.
    char line[FatalError::kMessageLineSize + 2];
    line[0] = '\n';
    const size_t length = MakeFatal(ErrorCode::kOutOfStringSpace, CallSite::Here())
                              .FormatMessageLine(line + 1, FatalError::kMessageLineSize);
    line[length + 1] = '\n';
    WriteAll(STDERR_FILENO, std::string_view(line, length + 2));
    return 1;
  }
}

namespace {

// PluxMain but for its handler of memory running out.
int PluxMainBody(int argc, const char* const* argv) {
  Options options = ParseOptions(argc, argv);
  const char* printer_raw = std::getenv("PLUX_PRINTER_RAW");
  options.printer_raw = printer_raw != nullptr && std::string_view(printer_raw) == "1";
  if (!options.unknown_option.empty()) {
    const std::string message = "plux: unknown option '" +
                                ShownAsLinuxText(options.unknown_option) +
                                "'\nTry 'plux --help'.\n";
    WriteAll(STDERR_FILENO, message);
    return 2;
  }
  if (options.help || options.version) {
    errno = 0;
    if (WriteAll(STDOUT_FILENO, options.help ? UsageText() : VersionText())) return 0;
    const int error = errno;
    std::string message = "plux: write error on standard output";
    if (error != 0) message += std::string(": ") + std::strerror(error);
    WriteAll(STDERR_FILENO, message + "\n");
    return 1;
  }
  // A closed standard descriptor would be reused by the report file, and
  // console text would land in the report: stand /dev/null in its place.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
  }
  if (options.check && !options.command_tail.empty()) {
    WriteAll(STDERR_FILENO, "plux: --check takes no target\nTry 'plux --help'.\n");
    return 2;
  }
  InstallSignalHandlers();
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  FdSink standard_output(SystemIo(), STDOUT_FILENO, false);
  FdSink standard_error(SystemIo(), STDERR_FILENO, false);
  standard_output.KeepTidyingUpAfterAStop();
  standard_error.KeepTidyingUpAfterAStop();
  const bool on_terminal = terminal.output_is_terminal();
  const bool error_on_terminal = isatty(STDERR_FILENO) == 1;
  ConsoleOutput console_output(standard_output, standard_error,
                               ConsoleStyle(error_on_terminal, terminal.Rows()), error_on_terminal);
  FdKeySource keys(SystemIo(), STDIN_FILENO);
  Console console(terminal, console_output, keys, ConsoleStyle(on_terminal, terminal.Rows()));
  terminal.HandleJobControl();
  try {
    const int status = RunPlux(options, console, console_output, DosFileSystem::FromEnvironment());
    terminal.Restore();
    return status;
  } catch (const Interrupted& stop) {
    terminal.Restore();
    DieOfSignal(stop.signal_number);
  }
}

}  // namespace

}  // namespace plux
