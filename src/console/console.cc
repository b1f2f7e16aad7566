#include "console/console.h"

#include "platform/fatal_error.h"

namespace plux {
namespace {

constexpr std::string_view kPausePrompt = "Press any key to continue...";

}  // namespace

Key Console::WaitKey() {
  screen_.Flush();
  return ReadKey(keys_);
}

std::string Console::ReadLine() {
  // Echo and editing are on before the prompt shows, so that nothing typed
  // after it appears goes unechoed.
  terminal_.EnterLineMode();
  screen_.Flush();
  const bool terminal_echoes = terminal_.input_is_terminal() && terminal_.output_is_terminal();
  std::string line;
  bool ended = false;
  for (;;) {
    const int byte = keys_.Next();
    if (byte < 0) {
      ended = true;
      break;
    }
    if (byte == '\n') break;
    line += static_cast<char>(byte);
  }
  terminal_.EnterKeyMode();
  if (ended && line.empty()) RaiseFatal(ErrorCode::kInputPastEndOfFile);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (terminal_echoes) {
    screen_.NoteRowEndedByTerminal();
  } else {
    // Nobody saw the line typed: show it, as the screen shows everything.
    screen_.Write(line);
    screen_.EndLine();
  }
  return line;
}

void Console::PausePrompt() {
  const std::string cursor_left(kPausePrompt.size(), '\x1d');
  const std::string blanks(kPausePrompt.size(), ' ');
  screen_.SetColour(Colour::kLightCyan, Colour::kBlack);
  screen_.Write(kPausePrompt);
  WaitKey();
  screen_.Write(cursor_left);
  screen_.Write(blanks);
  screen_.Write(cursor_left);
  screen_.SetColour(Colour::kGreen, Colour::kBlack);
}

}  // namespace plux
