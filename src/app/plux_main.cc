#include "app/plux_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "app/check_run.h"
#include "app/command_tail.h"
#include "app/help_screen.h"
#include "app/missing_configuration.h"
#include "app/options.h"
#include "app/stream_refusal.h"
#include "config/file_names.h"
#include "console/console.h"
#include "console/fatal_dialogue.h"
#include "console/output_file.h"
#include "console/report_target.h"
#include "console/target_name.h"
#include "export/export_run.h"
#include "export/export_text.h"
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

// "Working..." in light red, or a cleared screen in green for a target named
// exactly SCRN:. Under -q the console gets nothing, but a screen report is
// drawn in the colours it has without -q: green on the cleared screen, the
// notice's light red for a screen spelled otherwise.
void ConsoleNotice(Screen& screen, bool cleared_screen, bool screen_report, bool quiet) {
  if (quiet && !screen_report) return;
  screen.SetColour(Colour::kGreen, Colour::kBlack);
  if (cleared_screen) {
    screen.Clear();
  } else {
    screen.SetColour(Colour::kLightRed, Colour::kBlack);
    if (!quiet) {
      screen.EndLine();
      screen.Write("Working...");
      screen.EndLine();
    }
  }
  screen.Flush();
}

// While the report goes to standard output, the console writes to standard
// error; the colours of the notice are ended there, so that a report drawn on
// the same terminal shows in its default colours. The row the console stands
// on (the help screen's) and its colours are ended first on the stream it
// leaves: what follows there stands on a row of its own, in the terminal's
// colours.
void MoveConsoleToError(Screen& screen, ConsoleOutput& console_output) {
  screen.ResetColours();
  if (screen.column() != 0) screen.EndLine();
  screen.Flush();
  console_output.MoveToError();
  screen.SetStyle(console_output.error_style());
}

// How the report is encoded on its byte stream: standard output gets UTF-8
// text with LF line ends, a file the PC's bytes with CR LF, unless --utf8 or
// --cp437 says otherwise.
OutputStyles OutputStylesFor(const Options& options, const Target& target) {
  constexpr StreamStyle kText{StreamStyle::Text::kUtf8, false};
  const bool text = options.utf8 || (target.kind == TargetKind::kStandardOutput && !options.cp437);
  return OutputStyles{.file = text ? kText : StreamStyle::PcFile(),
                      .printer_raw = options.printer_raw};
}

// --utf8 and --cp437 choose the bytes of a stream: the printer, the screen
// and nowhere have encodings of their own. An empty text when they fit.
std::string TargetRuleBroken(const Options& options, const Target& target) {
  const char* option = options.utf8 ? "--utf8" : options.cp437 ? "--cp437" : nullptr;
  if (option == nullptr) return "";
  switch (target.kind) {
    case TargetKind::kPrinter:
      return std::string(option) + " cannot be used with the printer";
    case TargetKind::kScreen:
      return std::string(option) + " cannot be used with the screen";
    case TargetKind::kNull:
      return std::string(option) + " cannot be used with NUL";
    case TargetKind::kStandardOutput:
    case TargetKind::kUnavailableDevice:
    case TargetKind::kFile:
      break;
  }
  return "";
}

// The directory the run reads the configuration in, for an export's comments
// and its absolute paths; empty when it cannot be named (deleted, or
// unreachable from the process's root), which the export then says.
std::string CurrentDirectory() {
  std::string directory(4096, '\0');
  while (getcwd(directory.data(), directory.size()) == nullptr) {
    if (errno != ERANGE || directory.size() > (1u << 20)) return {};
    directory.resize(directory.size() * 2);
  }
  directory.resize(std::strlen(directory.c_str()));
  if (!directory.starts_with('/')) return {};  // "(unreachable)/..."
  return directory;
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

// "plux: write error on standard output", with why when `error` is not 0,
// on standard error.
void SayStandardOutputFailed(int error) {
  std::string message = "plux: write error on standard output";
  if (error != 0) message += std::string(": ") + std::strerror(error);
  WriteAll(STDERR_FILENO, message + "\n");
}

// "plux: MESSAGE" and the hint, for a command line that is no valid one.
int UsageError(ByteSink& error, std::string_view message) {
  error.Write("plux: " + ShownAsLinuxText(message) + "\nTry 'plux --help'.\n");
  return 2;
}

// A failure as one line on standard error, for a quiet run: the file and why,
// else the message.
std::string OneLine(const FatalError& error) {
  if (error.file()) return error.file()->DiagnosticLine() + "\n";
  std::string line = "plux: " + std::string(ErrorMessage(error.code()));
  if (!error.advice().empty()) line += ": " + std::string(error.advice());
  return line + "\n";
}

// The line on standard error that says an export has notes: how many, in
// which file, and the first, shown fit for a terminal and cut to a line's
// worth at a character's start.
std::string ExportNotesLine(const ExportNotes& notes, const Target& target) {
  constexpr size_t kShownNote = 160;
  std::string line = "plux: ";
  line += std::to_string(notes.count);
  line += notes.count == 1 ? " note in " : " notes in ";
  line += target.kind == TargetKind::kStandardOutput ? std::string("standard output")
                                                     : ShownAsLinuxText(target.name);
  line += notes.count == 1 ? " (" : " (the first: ";
  const std::string note = ShownAsLinuxText(notes.first);
  const std::string_view shown = Utf8Prefix(note, kShownNote);
  line += shown;
  if (shown.size() < note.size()) line += "...";
  return line + ")\n";
}

// --check: the findings on standard output (as lines, or with --json as one
// document, there or in the file the target names), the count on standard
// error; a failure is said on standard error alone, with status 2.
int RunCheckMode(const Options& options, Console& console, ConsoleOutput& console_output,
                 const DosFileSystem& files) {
  MoveConsoleToError(console.screen(), console_output);
  std::optional<FatalError> failure;
  try {
    const Target target = ChooseTarget(options.command_tail.empty() ? "-" : options.command_tail);
    if (target.kind == TargetKind::kStandardOutput && options.standard_output_closed) {
      console_output.error().Write("plux: standard output is closed\n");
      return 2;
    }
    auto findings =
        OutputFile::Open(target, files, OutputFile::FileName::kLinux, OutputFile::Writing::kWhole);
    findings->Claim(ConfigurationInputs(files), "the check's output");
    const CheckControls controls{.ignored = options.ignored_checks,
                                 .strict = options.strict,
                                 .json = options.json,
                                 .quiet = options.quiet};
    return RunCheck(files, controls, *findings, console_output.error());
  } catch (const FatalError& error) {
    failure = error;
  } catch (const std::bad_alloc&) {
    failure = MakeFatal(ErrorCode::kOutOfStringSpace, CallSite::Here());
  }
  console_output.IgnoreErrors();
  ByteSink& error = console_output.error();
  if (options.quiet) {
    error.Write(OneLine(*failure));
  } else {
    error.Write(failure->MessageLine() + "\n");
    if (failure->file()) error.Write(failure->file()->DiagnosticLine() + "\n");
  }
  return 2;
}

}  // namespace

int RunPlux(const Options& options, Console& console, ConsoleOutput& console_output,
            const DosFileSystem& files) {
  if (const std::optional<StreamRefusal> refusal = RefuseStandardStreams(files)) {
    console_output.IgnoreErrors();
    if (refusal->say_on == STDERR_FILENO) console_output.error().Write(refusal->line);
    if (refusal->say_on == STDOUT_FILENO) console_output.standard().Write(refusal->line);
    return options.check ? 2 : 1;  // a check not done is no check that failed
  }
  if (options.check) return RunCheckMode(options, console, console_output, files);
  Screen& screen = console.screen();
  std::unique_ptr<ReportTarget> report;
  // For --json and --export, instead of the report.
  std::unique_ptr<OutputFile> document;
  const bool document_wanted = options.json || options.export_format.has_value();
  std::optional<FatalError> failure;
  std::optional<MissingConfiguration> missing;
  std::optional<std::string> notes_line;  // an export's, once it is written
  bool strict_failed = false;             // --strict and an export with notes
  try {
    try {
      // A report's file name is upper-cased as on DOS; a document's or an
      // export's is a Linux file name, taken as typed, standard output when
      // none is given.
      std::string target_name =
          document_wanted ? options.command_tail : TargetNameFromTail(options.command_tail);
      if (target_name.empty()) target_name = document_wanted ? "-" : AskForTarget(console);
      Target target = ChooseTarget(std::move(target_name));
      const bool screen_report = !document_wanted && target.kind == TargetKind::kScreen;
      const bool cleared_screen = screen_report && target.pauses;
      // -q asks for no key: the screen is drawn without its pauses.
      if (options.quiet) target.pauses = false;
      if (const std::string broken = TargetRuleBroken(options, target); !broken.empty()) {
        console_output.IgnoreErrors();
        MoveConsoleToError(screen, console_output);
        return UsageError(console_output.error(), broken);
      }
      const bool on_standard_output = target.kind == TargetKind::kStandardOutput;
      if (on_standard_output && options.standard_output_closed) {
        RaiseFileFatal(ErrorCode::kBadFileNameOrNumber,
                       FileDetail{target.name, "", 0, "standard output is closed"},
                       CallSite::Here());
      }
      // The console notice is not the report: a file or printer report is
      // made whether or not the console can be written.
      if (document_wanted || target.kind != TargetKind::kScreen) console_output.IgnoreErrors();
      if (on_standard_output) MoveConsoleToError(screen, console_output);
      ConsoleNotice(screen, cleared_screen, screen_report, options.quiet);
      if (on_standard_output) {
        screen.ResetColours();
        screen.Flush();
      }
      // Only the report creates a missing file; a document reads it as empty.
      if (document_wanted) {
        document = OutputFile::Open(target, files, OutputFile::FileName::kLinux,
                                    OutputFile::Writing::kWhole);
        missing = MissingConfiguration::Before(files, MissingFile::kLeaveAbsent);
      } else {
        missing = MissingConfiguration::Before(files, MissingFile::kCreate);
      }
      if (options.json) {
        ExportJson(*document, files, options.redact);
        document->Close();
      } else if (options.export_format) {
        const std::string version(VersionText().substr(0, VersionText().find('\n')));
        const ExportNotes notes =
            ExportConfiguration(*options.export_format, *document, files,
                                ExportSource{version, CurrentDirectory()}, options.redact);
        document->Close();
        if (notes.count > 0) {
          if (!options.quiet) notes_line = ExportNotesLine(notes, target);
          strict_failed = options.strict;
        }
      } else {
        report = ReportTarget::Open(target, console, files, OutputStylesFor(options, target));
        RunReport(*report, files, options.redact);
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
      if (options.quiet) {
        // No message on the console and no key to wait for: one line.
        if (report) report->CloseQuietly();
      } else {
        EndWithFatalError(*failure, console, console_output, report.get());
      }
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
  ByteSink& error = console_output.error();
  if (failure && options.quiet) {
    error.Write(OneLine(*failure));
  } else if (failure && failure->file()) {
    error.Write(failure->file()->DiagnosticLine() + "\n");
  }
  if (missing) error.Write(missing->Notice(files, !failure));
  if (notes_line && !failure) error.Write(*notes_line);
  return failure || strict_failed ? 1 : 0;
}

namespace {

// What the last resort for memory running out knows of the command line,
// once it has been read: the mode's exit status and the form of the line.
struct LastResort {
  bool quiet = false;  // one "plux:" line
  bool check = false;  // status 2: the check could not be done
};

int PluxMainBody(int argc, const char* const* argv, LastResort& last_resort);

// Says that memory ran out, made without the heap, on standard error, where
// it cannot land in a report on standard output: the message line, or -q's
// one plux: line.
void SayMemoryRanOut(const LastResort& last_resort) {
  if (last_resort.quiet) {
    WriteAll(STDERR_FILENO, "plux: ");
    WriteAll(STDERR_FILENO, ErrorMessage(ErrorCode::kOutOfStringSpace));
    WriteAll(STDERR_FILENO, "\n");
    return;
  }
  char line[FatalError::kMessageLineSize + 2];
  line[0] = '\n';
  const size_t length = MakeFatal(ErrorCode::kOutOfStringSpace, CallSite::Here())
                            .FormatMessageLine(line + 1, FatalError::kMessageLineSize);
  line[length + 1] = '\n';
  WriteAll(STDERR_FILENO, std::string_view(line, length + 2));
}

// The last resort of the run in this process, and the terminate handler it
// replaced: read by its own terminate handler, which takes no arguments.
LastResort process_last_resort;
std::terminate_handler runtime_terminate = nullptr;

// Under a tight limit of the address space the runtime may not get its
// emergency reserve at start-up; memory running out then cannot even make
// the exception that says so, and the runtime terminates with no exception
// in flight. That is memory running out too. Anything else is the
// runtime's to report.
[[noreturn]] void TerminateWhereMemoryRanOut() {
  if (std::current_exception() == nullptr) {
    SayMemoryRanOut(process_last_resort);
    _exit(process_last_resort.check ? 2 : 1);
  }
  if (runtime_terminate != nullptr) runtime_terminate();
  std::abort();
}

}  // namespace

int PluxMain(int argc, const char* const* argv) {
  LastResort& last_resort = process_last_resort;
  last_resort = LastResort{};
  const std::terminate_handler previous = std::set_terminate(TerminateWhereMemoryRanOut);
  if (previous != TerminateWhereMemoryRanOut) runtime_terminate = previous;
  try {
    return PluxMainBody(argc, argv, last_resort);
  } catch (const std::bad_alloc&) {
    // Memory ran out outside the run's own fatal path (before the console
    // exists, or within the path itself); the terminal is back as it was,
    // its owner gone.
    SayMemoryRanOut(last_resort);
    return last_resort.check ? 2 : 1;
  }
}

namespace {

// PluxMain but for its handler of memory running out, which it tells the
// mode asked for.
int PluxMainBody(int argc, const char* const* argv, LastResort& last_resort) {
  Options options = ParseOptions(argc, argv);
  last_resort = LastResort{options.quiet, options.check};
  const char* printer_raw = std::getenv("PLUX_PRINTER_RAW");
  options.printer_raw = printer_raw != nullptr && std::string_view(printer_raw) == "1";
  // What is written before the run (the help, the version, why the command
  // line or -C is refused) lands in no configuration file either: the
  // current directory's, and after -C the one of DIR.
  const int refused_status = options.check ? 2 : 1;
  const auto refused = [] {
    const std::optional<StreamRefusal> refusal =
        RefuseStandardStreams(DosFileSystem::FromEnvironment());
    if (refusal && refusal->say_on >= 0) WriteAll(refusal->say_on, refusal->line);
    return refusal.has_value();
  };
  if (!options.usage_error.empty()) {
    if (refused()) return refused_status;
    WriteAll(STDERR_FILENO,
             "plux: " + ShownAsLinuxText(options.usage_error) + "\nTry 'plux --help'.\n");
    return 2;
  }
  // Run as if started in DIR: the configuration, a relative report name, the
  // Node 1 path and relative drive directories are all taken from there.
  if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) {
    const int error = errno;
    if (refused()) return refused_status;
    WriteAll(STDERR_FILENO, "plux: cannot change to directory " +
                                ShownAsLinuxText(options.directory) + ": " + std::strerror(error) +
                                "\n");
    return 2;
  }
  if (options.help || options.version) {
    if (refused()) return refused_status;
    errno = 0;
    if (WriteAll(STDOUT_FILENO, options.help ? UsageText() : VersionText())) return 0;
    SayStandardOutputFailed(errno);
    return 1;
  }
  // A closed standard descriptor would be reused by the report file, and
  // console text would land in the report: stand /dev/null in its place.
  // Where standard output is the output, its being closed is an error.
  options.standard_output_closed = fcntl(STDOUT_FILENO, F_GETFD) == -1;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
  }
  // A parent that ignores SIGPIPE wants a reader that goes away as an error
  // (as cat gives it), not as the signal.
  const bool lost_reader_is_an_error = IsIgnored(SIGPIPE);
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
    if (stop.signal_number == SIGPIPE && lost_reader_is_an_error) {
      SayStandardOutputFailed(EPIPE);
      return options.check ? 2 : 1;
    }
    DieOfSignal(stop.signal_number);
  }
}

}  // namespace

}  // namespace plux
