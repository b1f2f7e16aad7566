/*
 * Flushes the error message before closing the report, then holds the console for a key only if
 * input and console are both terminals.
 */
#include "console/fatal_dialogue.h"

#include <ctime>
#include <string>

#include "platform/signals.h"

namespace plux {
namespace {

void SleepMilliseconds(int milliseconds) {
  struct timespec left {
    // Keep `milliseconds` below 1000: 200 gives 200,000,000 ns, and nanosleep rejects a full
    // second here.
    0, milliseconds * 1000000L
  };
  while (nanosleep(&left, &left) != 0) ThrowIfStopRequested();
}

}  // namespace

void EndWithFatalError(const FatalError& error, Console& console, ConsoleOutput& console_output,
                       ReportTarget* report) {
  Screen& screen = console.screen();
  screen.EndLine();
  screen.Write(error.MessageLine());
  screen.EndLine();
  screen.Flush();
  if (!error.advice().empty()) {
    console_output.error().Write("plux: " + std::string(error.advice()) + "\n");
  }
  const bool console_is_terminal = console_output.on_error()
                                       ? console_output.error_is_terminal()
                                       : console.terminal().output_is_terminal();
  if (report != nullptr) report->CloseQuietly();
  const Terminal& terminal = console.terminal();
  // Nobody sits at the terminal for a job in the background.
  if (terminal.input_is_terminal() && console_is_terminal && terminal.InForeground()) {
    screen.EndLine();
    screen.Write("Hit any key to return to system");
    screen.Flush();
    SleepMilliseconds(200);
    // Discarding after the sleep also drops keys pressed during it, so earlier typing cannot
    // answer the prompt.
    console.DiscardTypeAhead();
    console.WaitKey();
    screen.EndLine();
  }
}

}  // namespace plux
