#include "console/screen.h"

#include <algorithm>
#include <string>

#include "platform/byte_scan.h"
#include "platform/cp437.h"

namespace plux {
namespace {

constexpr unsigned char kBell = 7;
constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kHome = 11;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kReturn = 13;
constexpr unsigned char kCursorRight = 28;
constexpr unsigned char kCursorLeft = 29;
constexpr unsigned char kCursorUp = 30;
constexpr unsigned char kCursorDown = 31;

// ANSI colour code for a PC palette number, foreground or background. The PC
// orders its colours blue, green, cyan, red ...; ANSI red, green, yellow, blue.
int AnsiColour(Colour colour, bool background) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int number = static_cast<int>(colour);
  const int base = number < 8 ? 30 : 90;
  return base + kAnsiOrder[number & 7] + (background ? 10 : 0);
}

}  // namespace

ScreenStyle ScreenStyleFor(bool is_terminal, std::string_view term, bool no_colour, int rows) {
  const bool escapes = is_terminal && !term.empty() && term != "dumb";
  return ScreenStyle{escapes, escapes && !no_colour, rows};
}

void Screen::Write(std::string_view text) {
  // Fit test: an item that does not fit in the rest of the row starts a new one.
  const int left = kWidth - column_;
  if (column_ > 0 && text.size() > static_cast<size_t>(left)) NewRow();
  if (text.size() <= static_cast<size_t>(kWidth - column_) && IsPlainAscii(text)) {
    Emit(text);  // the common case: plain text that fits on the row
    column_ += static_cast<int>(text.size());
    return;
  }
  size_t i = 0;
  while (i < text.size()) {
    // Plain ASCII that fits on the row goes out as it is, in one piece.
    const size_t room = static_cast<size_t>(kWidth - std::min(column_, kWidth));
    size_t end = i;
    while (end < text.size() && end - i < room && text[end] >= 32 && text[end] < 127) ++end;
    if (end > i) {
      Emit(text.substr(i, end - i));
      column_ += static_cast<int>(end - i);
      i = end;
    } else {
      PutByte(static_cast<unsigned char>(text[i++]));
    }
  }
}

size_t Screen::WriteWord(WordMaker make, const void* what, size_t room, int column) {
  char word[kWordSpace];
  const size_t length = make(what, word);
  if (length == 0) return 0;
  if (length > room) TabTo(column);
  Write(std::string_view(word, length));
  Write(" ");
  return length;
}

void Screen::EndLine() { NewRow(); }

void Screen::TabTo(int column) {
  const int target = (std::max(column, 1) - 1) % kWidth;
  if (column_ > target) NewRow();
  // The target lies on this row, so the blanks need no wrapping.
  static constexpr std::string_view kBlanks(
      "                                                                                ");
  static_assert(kBlanks.size() == kWidth);
  Emit(kBlanks.substr(0, static_cast<size_t>(target - std::min(column_, target))));
  column_ = std::max(column_, target);
}

void Screen::Clear() {
  if (style_.cursor_codes) Emit("\x1b[2J\x1b[H");
  column_ = 0;
  row_ = 1;
}

void Screen::SetColour(Colour foreground, Colour background) {
  if (!style_.colours) return;
  colour_ = "\x1b[" + std::to_string(AnsiColour(foreground, false)) + ";" +
            std::to_string(AnsiColour(background, true)) + "m";
  Emit(colour_);
  coloured_ = true;
}

void Screen::ResetColours() {
  if (coloured_) Emit("\x1b[0m");
  coloured_ = false;
  colour_.clear();
}

void Screen::PutByte(unsigned char byte) {
  switch (byte) {
    case kBell:
      return;  // silent: a configuration file must not ring the bell
    case kTab:
      // On a full row the tab begins the next one, as a character would.
      if (column_ >= kWidth) NewRow();
      do PutGlyph(" ");
      while (column_ % 8 != 0);
      return;
    case kLineFeed:
    case kReturn:
      NewRow();
      return;
    case kHome:
      Home();
      return;
    case kFormFeed:
      Clear();
      return;
    case kCursorRight:
      CursorRight();
      return;
    case kCursorLeft:
      CursorLeft();
      return;
    case kCursorUp:
      CursorUp();
      return;
    case kCursorDown:
      CursorDown();
      return;
    default:
      PutGlyph(Cp437Glyph(byte));
  }
}

void Screen::PutGlyph(std::string_view glyph) {
  // A full row is continued on the next one only when another character comes.
  if (column_ >= kWidth) NewRow();
  Emit(glyph);
  ++column_;
}

void Screen::NewRow() {
  Emit("\n");  // the terminal's own output processing adds the CR
  column_ = 0;
  if (row_ < style_.rows) ++row_;
}

// After the 80th character the cursor still stands in column 80.
void Screen::SettlePendingWrap() {
  if (column_ == kWidth) {
    column_ = kWidth - 1;
    if (style_.cursor_codes) Emit("\x1b[80G");
  }
}

void Screen::CursorRight() {
  SettlePendingWrap();
  if (column_ == kWidth - 1) {
    NewRow();
    return;
  }
  ++column_;
  Emit(style_.cursor_codes ? "\x1b[C" : " ");
}

void Screen::CursorLeft() {
  SettlePendingWrap();
  if (column_ > 0) {
    --column_;
    Emit("\b");
    return;
  }
  if (row_ == 1) return;  // not at all on the top row
  --row_;
  column_ = kWidth - 1;
  if (style_.cursor_codes) Emit("\x1b[A\x1b[80G");
}

void Screen::CursorUp() {
  SettlePendingWrap();
  if (row_ == 1) return;
  --row_;
  if (style_.cursor_codes) Emit("\x1b[A");
}

void Screen::CursorDown() {
  SettlePendingWrap();
  if (row_ == style_.rows) return;
  ++row_;
  if (style_.cursor_codes) Emit("\x1b[B");
}

void Screen::Home() {
  column_ = 0;
  row_ = 1;
  if (style_.cursor_codes) Emit("\x1b[H");
}

}  // namespace plux
