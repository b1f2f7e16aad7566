// The console: the screen on standard output and the keyboard on standard
// input, with the waits the program makes there (a key, a typed line, the
// pause between report sections).
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"
#include "platform/key_reader.h"
#include "platform/terminal.h"

namespace plux {

// Screen and keyboard together.
class Console {
 public:
  Console(Terminal& terminal, ByteSink& output, KeyByteSource& keys, ScreenStyle style)
      : terminal_(terminal), screen_(output, style), keys_(keys) {}

  Screen& screen() { return screen_; }
  Terminal& terminal() { return terminal_; }

  // Shows what was written, then waits for one key.
  Key WaitKey();

  // Shows what was written, then waits for a key whose character, in either
  // letter case, is one of `letters` (given in upper case); other keys are
  // ignored. Returns that letter in upper case, or 0 when input ends first
  // or has given 4096 bytes without one, as a typed line may take at most,
  // so that endless input (yes | plux) ends the wait as well.
  char WaitForLetter(std::string_view letters);

  // Reads one line, echoed and edited as typed and ended by Enter; the cursor
  // then stands at the start of the next row. The line end is not part of the
  // result. Backspace erases the last character; cursor and function keys and
  // other control characters are discarded and nothing of them is shown. Ends
  // the run with "Input past end of file" when input has ended before
  // anything was typed, and with "Bad file name" as soon as the line would
  // take more than 4096 bytes of input (PATH_MAX, the Enter included),
  // however many keys they make.
  std::string ReadLine();

  // Throws away keys typed but not yet read.
  void DiscardTypeAhead();

  // "Press any key to continue..." in light cyan, a key, the prompt erased and
  // the colour back to green. Goes on at once when input has ended.
  void PausePrompt();

 private:
  Key WaitKeyFrom(KeyByteSource& keys);

  Terminal& terminal_;
  Screen screen_;
  KeyByteSource& keys_;
};

}  // namespace plux
