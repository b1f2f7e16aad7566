#include "console/console.h"

#include <climits>

#include "platform/ascii.h"
#include "platform/fatal_error.h"

namespace plux {
namespace {

constexpr std::string_view kPausePrompt = "Press any key to continue...";

// A typed line of more input than this is no name the system would take,
// and a choice of one key is not waited for longer either. Bytes are counted
// rather than keys, and those of discarded keys too, so that endless input
// (/dev/zero, or an escape sequence that never ends) ends the wait as well.
constexpr size_t kMostBytesInALine = PATH_MAX;

// Hands out at most `limit` bytes of `source`; asked for more, it ends the
// input and notes that the limit was reached.
class BoundedKeyBytes : public KeyByteSource {
 public:
  BoundedKeyBytes(KeyByteSource& source, size_t limit) : source_(source), left_(limit) {}
  int Next() override {
    return Take([&] { return source_.Next(); });
  }
  int NextWithin(int milliseconds) override {
    return Take([&] { return source_.NextWithin(milliseconds); });
  }
  bool limit_reached() const { return limit_reached_; }

 private:
  template <typename Read>
  int Take(Read read) {
    if (left_ == 0) {
      limit_reached_ = true;
      return -1;
    }
    const int byte = read();
    if (byte >= 0) --left_;
    return byte;
  }

  KeyByteSource& source_;
  size_t left_;
  bool limit_reached_ = false;
};

}  // namespace

Key Console::WaitKey() { return WaitKeyFrom(keys_); }

Key Console::WaitKeyFrom(KeyByteSource& keys) {
  // Key mode only now, when a key is wanted: a run that reads none leaves the
  // terminal alone (and can run in the background).
  terminal_.EnterKeyMode();
  terminal_.NoteColour(screen_.colour_sequence());
  screen_.Flush();
  return ReadKey(keys);
}

char Console::WaitForLetter(std::string_view letters) {
  BoundedKeyBytes keys(keys_, kMostBytesInALine);
  for (;;) {
    const Key key = WaitKeyFrom(keys);
    if (key.kind == Key::Kind::kEndOfInput) return 0;
    if (key.kind != Key::Kind::kCharacter) continue;
    const char letter = AsciiUpper(key.character);
    if (letter != 0 && letters.find(letter) != std::string_view::npos) return letter;
  }
}

void Console::DiscardTypeAhead() {
  terminal_.DiscardTypeAhead();
  keys_.DiscardBuffered();
}

std::string Console::ReadLine() {
  // The line is edited here, in key mode, rather than by the terminal: a
  // cursor or function key is then discarded whole, where the terminal would
  // echo its escape sequence and keep it in the line.
  constexpr char kBackspace = '\b';
  constexpr char kDelete = '\x7f';
  constexpr std::string_view kEraseGlyph = "\x1d \x1d";  // cursor left, blank, left
  std::string line;
  BoundedKeyBytes keys(keys_, kMostBytesInALine);
  for (;;) {
    const Key key = WaitKeyFrom(keys);
    if (keys.limit_reached()) RaiseFatal(ErrorCode::kBadFileName);
    if (key.kind == Key::Kind::kEndOfInput) {
      if (line.empty()) RaiseFatal(ErrorCode::kInputPastEndOfFile);
      break;
    }
    if (key.kind == Key::Kind::kNoCharacter) continue;
    const char c = key.character;
    // Enter: a terminal sends CR; a piped line may end in CR LF, whose CR
    // is dropped like any other control character.
    if (c == '\n' || (c == '\r' && terminal_.input_is_terminal())) break;
    if (c == kBackspace || c == kDelete) {
      if (!line.empty()) {
        line.pop_back();
        screen_.Write(kEraseGlyph);
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 32) continue;  // other control keys do nothing
    line += c;
    screen_.Write(std::string_view(&c, 1));
  }
  screen_.EndLine();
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
