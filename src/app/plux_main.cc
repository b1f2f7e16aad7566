#include "app/plux_main.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/command_tail.h"
#include "app/help_screen.h"
#include "app/options.h"
#include "console/console.h"
#include "console/report_target.h"
#include "console/target_name.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "report/report_run.h"

namespace plux {
namespace {

bool ColoursWanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

// "Working..." in light red (unless quiet), or a cleared screen for the paged
// screen report.
void ConsoleNotice(Screen& screen, const std::string& target_name, bool quiet) {
  screen.SetColour(Colour::kGreen, Colour::kBlack);
  if (PausesBetweenSections(target_name)) {
    screen.Clear();
  } else if (!quiet) {
    screen.SetColour(Colour::kLightRed, Colour::kBlack);
    screen.EndLine();
    screen.Write("Working...");
    screen.EndLine();
  }
  screen.Flush();
}

void SleepMilliseconds(int milliseconds) {
  struct timespec left {
    0, milliseconds * 1000000L
  };
  while (nanosleep(&left, &left) != 0) ThrowIfStopRequested();
}

// The message line, the report closed with what it has, and a last key when
// someone sits at the terminal.
void EndWithFatalError(const FatalError& error, Console& console, ReportTarget* report) {
  Screen& screen = console.screen();
  screen.EndLine();
  screen.Write(error.MessageLine());
  screen.EndLine();
  screen.Flush();
  if (report != nullptr) report->CloseQuietly();
  const Terminal& terminal = console.terminal();
  if (terminal.input_is_terminal() && terminal.output_is_terminal()) {
    screen.EndLine();
    screen.Write("Hit any key to return to system");
    screen.Flush();
    SleepMilliseconds(200);
    console.terminal().DiscardTypeAhead();
    console.WaitKey();
    screen.EndLine();
  }
}

}  // namespace

int RunPlux(const Options& options, Console& console, ByteSink& console_output,
            const DosFileSystem& files) {
  Screen& screen = console.screen();
  std::unique_ptr<ReportTarget> report;
  int status = 0;
  try {
    try {
      std::string target_name = TargetNameFromTail(options.command_tail);
      if (target_name.empty()) target_name = AskForTarget(console);
      ConsoleNotice(screen, target_name, options.quiet);
      report = ReportTarget::Open(target_name, console, files);
      RunReport(*report, files);
      report->Close();
      screen.Flush();
    } catch (const FatalError& error) {
      console_output.IgnoreErrors();
      EndWithFatalError(error, console, report.get());
      status = 1;
    }
  } catch (const Interrupted&) {
    console_output.IgnoreErrors();
    if (report) report->CloseQuietly();
    screen.ResetColours();
    screen.Flush();
    throw;
  }
  console_output.IgnoreErrors();
  screen.ResetColours();
  screen.Flush();
  return status;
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

int PluxMain(int argc, const char* const* argv) {
  const Options options = ParseOptions(argc, argv);
  if (!options.unknown_option.empty()) {
    const std::string message =
        "plux: unknown option '" + options.unknown_option + "'\nTry 'plux --help'.\n";
    WriteAll(STDERR_FILENO, message);
    return 2;
  }
  if (options.help) return WriteAll(STDOUT_FILENO, UsageText()) ? 0 : 1;
  if (options.version) return WriteAll(STDOUT_FILENO, VersionText()) ? 0 : 1;
  // A closed standard descriptor would be reused by the report file, and
  // console text would land in the report: stand /dev/null in its place.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) open("/dev/null", O_RDWR);
  }
  InstallSignalHandlers();
  Terminal terminal(STDIN_FILENO, STDOUT_FILENO);
  FdSink console_output(SystemIo(), STDOUT_FILENO, false);
  FdKeySource keys(SystemIo(), STDIN_FILENO);
  const bool on_terminal = terminal.output_is_terminal();
  Console console(terminal, console_output, keys,
                  ScreenStyle{on_terminal, on_terminal && ColoursWanted(), terminal.Rows()});
  // Keys typed while the report is written wait for the next pause, unechoed.
  terminal.EnterKeyMode();
  try {
    const int status = RunPlux(options, console, console_output, DosFileSystem::FromEnvironment());
    terminal.Restore();
    return status;
  } catch (const Interrupted& stop) {
    terminal.Restore();
    DieOfSignal(stop.signal_number);
  }
}

}  // namespace plux
