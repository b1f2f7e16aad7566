// An 80-column PC text screen drawn on a Linux terminal (or in plain text on a
// pipe). It keeps the cursor row and column itself, so wrapping, the fit test
// and tabs behave as on an 80-column screen whatever the terminal's width.
// Every byte is shown as its PC glyph; control codes move the cursor, and no
// byte written to it reaches the terminal raw.
#pragma once

#include <string>
#include <string_view>

#include "console/text_output.h"
#include "platform/fd_sink.h"

namespace plux {

// The 16-colour text palette numbers the program uses.
enum class Colour : int {
  kBlack = 0,
  kGreen = 2,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
};

// How the screen is drawn on its byte stream.
struct ScreenStyle {
  bool cursor_codes;  // ANSI cursor movement and clearing (a terminal)
  bool colours;       // ANSI colours
  int rows;           // screen height, for cursor moves and scrolling
};

// The style for a stream that is or is not a terminal, whose type is `term`
// (TERM; empty when unset). A terminal of unknown vocabulary (no TERM, or
// "dumb") gets no escape sequence at all, only text, backspaces and line
// ends; any other gets the ANSI cursor codes, and its colours unless
// `no_colour` (NO_COLOR set and not empty).
ScreenStyle ScreenStyleFor(bool is_terminal, std::string_view term, bool no_colour, int rows);

// The screen model and its renderer.
class Screen : public TextOutput {
 public:
  static constexpr int kWidth = 80;

  Screen(ByteSink& sink, ScreenStyle style) : out_(sink), style_(style) {}

  void Write(std::string_view text) override;
  size_t WriteWord(WordMaker make, const void* what, size_t room, int column) override;
  void EndLine() override;
  void TabTo(int column) override;
  void Flush() override { out_.Flush(); }

  // Draws from now on as `style` says (the console moved to another stream).
  void SetStyle(ScreenStyle style) { style_ = style; }

  void Clear();
  void SetColour(Colour foreground, Colour background);
  // Ends colouring on the terminal (back to its default colours).
  void ResetColours();
  // The sequence of the colours now set; empty when none is.
  std::string_view colour_sequence() const { return colour_; }

  // 0-based; kWidth when a row has just been filled and not yet continued.
  int column() const { return column_; }
  int row() const { return row_; }

 private:
  void PutByte(unsigned char byte);
  void PutGlyph(std::string_view glyph);
  void NewRow();
  void CursorRight();
  void CursorLeft();
  void CursorUp();
  void CursorDown();
  void Home();
  void SettlePendingWrap();
  void Emit(std::string_view bytes) { out_.Append(bytes); }

  BufferedWriter out_;
  ScreenStyle style_;
  int column_ = 0;
  int row_ = 1;
  bool coloured_ = false;
  std::string colour_;  // the last colour sequence sent
};

}  // namespace plux
