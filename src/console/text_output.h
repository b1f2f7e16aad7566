// The report channel's output: text written at the current column, the words
// of a list, line ends and tabs. The screen and the byte stream of files and
// the printer each keep the one column their tabs are measured from.
#pragma once

#include <cstddef>
#include <string_view>

namespace plux {

// A line-oriented output that tracks its current column.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;

  // A word of printable ASCII (at most kWordSpace bytes), made by
  // `make(what, out)`, which writes it at `out` and returns its length, and
  // the one blank after it: on this line when it is at most `room`
  // characters long, else after a tab to `column`, where a wrapped list goes
  // on. The word is made where the output keeps it, once either way. Returns
  // its length. On the screen word and blank are separate writes, so that
  // its fit test acts on each.
  static constexpr size_t kWordSpace = 64;
  using WordMaker = size_t (*)(const void* what, char* out);
  virtual size_t WriteWord(WordMaker make, const void* what, size_t room, int column) = 0;
  virtual void EndLine() = 0;
  // Moves to column n (counted from 1), first ending the line when the
  // current column is already past it.
  virtual void TabTo(int column) = 0;
  // Hands everything written so far on towards its destination.
  virtual void Flush() = 0;
};

}  // namespace plux
